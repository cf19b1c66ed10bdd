/*
 * Passes the table's bytes straight to the POSIX calls, and leaves standard input open when the
 * table is closed.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "frame/table_io.h"

namespace frame {

int open_table_input(const std::string& path) {
  if (path == "-") return STDIN_FILENO;
  return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

void close_table_input(int fd) {
  if (fd != STDIN_FILENO) close(fd);
}

long read_table_input(int fd, char* buffer, std::size_t size) {
  // A signal before any byte arrives makes read fail with EINTR; trying again keeps that from
  // reaching the caller as an error.
  for (;;) {
    const ssize_t count = read(fd, buffer, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

long write_standard_output(const char* data, std::size_t size) {
  for (;;) {
    const ssize_t count = write(STDOUT_FILENO, data, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

std::string_view table_line_end() {
  return "\n";
}

}  // namespace frame
