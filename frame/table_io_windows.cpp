#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "frame/table_io.h"
#include "os/wide_text.h"

namespace frame {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// At most this much a call, as the C library counts in unsigned ints.
unsigned at_most(std::size_t size) {
  return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

// Bytes as they are, with no CR LF or Ctrl-Z of the C library's text mode.
int open_table_input(const std::string& path) {
  if (path != "-") return _wopen(os::windows::wide(path).c_str(), _O_RDONLY | _O_BINARY);
  _setmode(kStandardInput, _O_BINARY);
  return kStandardInput;
}

void close_table_input(int fd) {
  if (fd != kStandardInput) _close(fd);
}

// A pipe whose writer has closed it ends the input.
long read_table_input(int fd, char* buffer, std::size_t size) {
  const int count = _read(fd, buffer, at_most(size));
  return count < 0 && _doserrno == ERROR_BROKEN_PIPE ? 0 : count;
}

long write_standard_output(const char* data, std::size_t size) {
  static const int binary = _setmode(kStandardOutput, _O_BINARY);
  (void)binary;
  return _write(kStandardOutput, data, at_most(size));
}

std::string_view table_line_end() {
  return "\r\n";
}

}  // namespace frame
