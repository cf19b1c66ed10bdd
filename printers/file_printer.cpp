#include "printers/file_printer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace printers {
namespace {

bool is_regular(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the descriptor is still the file that has the name.
bool has_the_name(int fd, const std::string& path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

FilePrinter::FilePrinter(core::Interruption& interruption, std::string path,
                         std::chrono::milliseconds time_limit, bool named_at_end)
    : interruption_(interruption),
      path_(std::move(path)),
      time_limit_(time_limit),
      named_at_end_(named_at_end) {}

FilePrinter::~FilePrinter() {
  close();
}

int FilePrinter::open_path() const {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0666);
  return fd_ >= 0 ? 0 : errno;
}

bool FilePrinter::awaits_reader(int open_error) const {
  struct stat info;
  return open_error == ENXIO && stat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

std::string FilePrinter::cannot_open(int error) const {
  return "rlcalc: cannot open " + path_ + ": " + std::strerror(error);
}

bool FilePrinter::available() const {
  if (!available_) {
    const int error = open_path();
    available_ = error == 0 || awaits_reader(error);
    if (!*available_) open_error_ = cannot_open(error);
  }
  return *available_;
}

uint8_t FilePrinter::failed(uint8_t status, std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return status;
}

uint8_t FilePrinter::begin_job(PrinterClock::time_point deadline) {
  for (;;) {
    if (fd_ < 0) {
      int error = 0;
      const WaitEnd opened = wait_until(
          interruption_,
          [&] {
            error = open_path();
            return error == 0 || !awaits_reader(error);
          },
          deadline);
      // A wait given up for a break or an end has nothing to say.
      if (opened == WaitEnd::kCutShort) return core::kPrinterTimeout;
      if (opened == WaitEnd::kTimedOut) {
        return failed(core::kPrinterTimeout,
                      "rlcalc: nobody opened " + path_ + " for reading in time");
      }
      if (error != 0) return failed(status_of_write_error(error), cannot_open(error));
    }
    if (!is_regular(fd_)) break;
    if (const uint8_t status = lock(deadline)) return status;
    // Renamed or removed while the lock was waited for: the name's file, or
    // a new one, takes the report.
    if (has_the_name(fd_, path_)) break;
    end_job();
  }
  in_job_ = true;
  return 0;
}

// A file system without locks takes the report unlocked.
uint8_t FilePrinter::lock(PrinterClock::time_point deadline) {
  const WaitEnd locked = wait_until(
      interruption_,
      [this] {
        return flock(fd_, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR);
      },
      deadline);
  if (locked == WaitEnd::kDone) return 0;
  end_job();
  if (locked == WaitEnd::kCutShort) return core::kPrinterTimeout;
  return failed(core::kPrinterTimeout, "rlcalc: " + path_ + " stayed locked by another program");
}

uint8_t FilePrinter::send(uint8_t byte) {
  const PrinterClock::time_point deadline = PrinterClock::now() + time_limit_;
  if (!in_job_) {
    if (const uint8_t status = begin_job(deadline)) return status;
  }
  const WriteOutcome outcome = write_byte(interruption_, fd_, byte, deadline);
  switch (outcome.end) {
    case WriteOutcome::End::kWritten:
      wrote_ = true;
      return 0;
    case WriteOutcome::End::kTimedOut:
      return failed(core::kPrinterTimeout, "rlcalc: writing to " + path_ + " timed out");
    case WriteOutcome::End::kFailed:
      return failed(status_of_write_error(outcome.error),
                    "rlcalc: cannot write to " + path_ + ": " + std::strerror(outcome.error));
    default:  // cut short
      return core::kPrinterTimeout;
  }
}

uint8_t FilePrinter::end_job() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_job_ = false;
  return 0;
}

std::string FilePrinter::close() {
  end_job();
  std::vector<std::string> lines;
  if (!open_error_.empty()) lines.push_back(std::exchange(open_error_, {}));
  if (!failure_.empty()) lines.push_back(std::exchange(failure_, {}));
  if (named_at_end_ && std::exchange(wrote_, false)) {
    lines.push_back("rlcalc: the report went to " + path_);
  }
  return joined(lines);
}

}  // namespace printers
