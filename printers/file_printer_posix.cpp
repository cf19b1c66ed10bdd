#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "printers/file_printer.h"
#include "printers/posix_io.h"

namespace printers {

long FilePrinter::open_file() const {
  file_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0666);
  return file_ >= 0 ? 0 : errno;
}

bool FilePrinter::awaits_reader(long open_error) const {
  struct stat info;
  return open_error == ENXIO && stat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool FilePrinter::is_regular_file() const {
  struct stat info;
  return fstat(file_, &info) == 0 && S_ISREG(info.st_mode);
}

FilePrinter::LockTry FilePrinter::try_lock() {
  if (flock(file_, LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
  return errno == EWOULDBLOCK || errno == EINTR ? LockTry::kBusy : LockTry::kNone;
}

bool FilePrinter::has_the_name() const {
  struct stat held, named;
  return fstat(file_, &held) == 0 && stat(path_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

WriteOutcome FilePrinter::write(uint8_t byte, PrinterClock::time_point deadline) {
  return write_byte(interruption_, file_, byte, deadline);
}

void FilePrinter::close_file() {
  ::close(file_);
}

std::string FilePrinter::words_of(long error) {
  return std::strerror(static_cast<int>(error));
}

uint8_t FilePrinter::status_of(long error) {
  return status_of_write_error(static_cast<int>(error));
}

}  // namespace printers
