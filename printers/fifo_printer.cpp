#include "printers/fifo_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/inotify.h>
#endif

#include "printers/posix_io.h"

namespace printers {
namespace {

// What the FIFO's path is watched for where there is inotify: a reader's
// open, a reader's reads. A reader that blocks in open() raises no event
// until a writer opens too: that one is looked for, a few milliseconds
// apart at first, and less often as the wait goes on.
class Watch {
 public:
  Watch(const std::string& path, uint32_t events) {
#ifdef __linux__
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), events) < 0)
      ::close(std::exchange(fd_, -1));
    waker_ = {fd_, POLLIN};
#else
    (void)path;
    (void)events;
#endif
  }
  ~Watch() {
    if (fd_ >= 0) ::close(fd_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  bool watching() const {
    return fd_ >= 0;
  }
  // Reads away the events that came, so that they wake no later rest.
  void drain() const {
    char events[4096];
    while (fd_ >= 0 && ::read(fd_, events, sizeof events) > 0) {
    }
  }
  std::span<const Waker> wakers() const {
    return {&waker_, fd_ >= 0 ? 1u : 0u};
  }

 private:
  int fd_ = -1;
  Waker waker_;
};

#ifdef __linux__
constexpr uint32_t kReaderOpens = IN_OPEN;
constexpr uint32_t kReaderReads = IN_ACCESS | IN_CLOSE_NOWRITE;
#else
constexpr uint32_t kReaderOpens = 0;
constexpr uint32_t kReaderReads = 0;
#endif

constexpr std::chrono::milliseconds kFirstLook(1);
constexpr std::chrono::milliseconds kLongestLook(250);
// A rest with an event to end it lasts until the deadline.
constexpr std::chrono::hours kUntilTheEvent(1);

}  // namespace

FifoPrinter::FifoPrinter(core::Interruption& interruption, std::string path,
                         std::chrono::milliseconds time_limit)
    : interruption_(interruption), path_(std::move(path)), time_limit_(time_limit) {}

FifoPrinter::~FifoPrinter() {
  close();
}

// The first check opens the FIFO for the first report when it has a reader.
bool FifoPrinter::available() const {
  if (fifo_ < 0 && open_error_.empty()) {
    fifo_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fifo_ < 0 && errno != ENXIO)
      open_error_ = "cannot open " + path_ + ": " + std::strerror(errno);
  }
  return open_error_.empty();
}

uint8_t FifoPrinter::failed(uint8_t status, std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return status;
}

uint8_t FifoPrinter::open_for_reader(PrinterClock::time_point deadline) {
  const Watch opens(path_, kReaderOpens);
  int error = 0;
  const WaitEnd opened = wait_until(
      interruption_,
      [&] {
        opens.drain();
        if (fifo_ < 0) fifo_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        error = fifo_ >= 0 ? 0 : errno;
        return error != ENXIO && error != EINTR;
      },
      deadline, opens.wakers(), kFirstLook, kLongestLook);
  if (opened == WaitEnd::kCutShort) return core::kPrinterTimeout;
  if (opened == WaitEnd::kTimedOut)
    return failed(core::kPrinterTimeout, "nobody opened " + path_ + " for reading in time");
  if (error != 0)
    return failed(status_of_write_error(error),
                  "cannot open " + path_ + ": " + std::strerror(error));
  return 0;
}

uint8_t FifoPrinter::send(uint8_t byte) {
  if (!in_job_) {
    if (const uint8_t status = open_for_reader(PrinterClock::now() + time_limit_)) return status;
    in_job_ = true;
  }
  report_.push_back(static_cast<char>(byte));
  return report_.size() - in_fifo_ < kWholeWrite ? 0 : hand_over();
}

uint8_t FifoPrinter::hand_over() {
  for (;;) {
    std::size_t written = 0;
    const WriteOutcome outcome = write_all(
        interruption_, fifo_, std::string_view(report_).substr(in_fifo_), written, time_limit_);
    in_fifo_ += written;
    switch (outcome.end) {
      case WriteOutcome::End::kWritten:
        return 0;
      case WriteOutcome::End::kTimedOut:
        return failed(core::kPrinterTimeout, "writing to " + path_ + " timed out");
      case WriteOutcome::End::kCutShort:
      case WriteOutcome::End::kGivenUp:
        return core::kPrinterTimeout;
      case WriteOutcome::End::kFailed:
        break;
    }
    if (outcome.error != EPIPE || unread() != in_fifo_)
      return failed(
          status_of_write_error(static_cast<int>(outcome.error)),
          "cannot write to " + path_ + ": " + std::strerror(static_cast<int>(outcome.error)));
    if (const uint8_t status = give_to_next_reader()) return status;
  }
}

uint8_t FifoPrinter::give_to_next_reader() {
  close_fifo();
  in_fifo_ = 0;
  return open_for_reader(PrinterClock::now() + time_limit_);
}

// Woken by the reader's reads and by its close, where they raise events;
// the time limit runs from the last byte it took.
uint8_t FifoPrinter::see_report_read() {
  const Watch reads(path_, kReaderReads);
  PrinterClock::time_point deadline = PrinterClock::now() + time_limit_;
  std::size_t left = unread();
  for (;;) {
    reads.drain();
    const bool gone = reader_gone();
    const std::size_t now_left = unread();
    if (now_left == 0) return 0;
    if (now_left < left) deadline = PrinterClock::now() + time_limit_;
    left = now_left;
    if (gone) {
      if (left != in_fifo_)
        return failed(core::kPrinterIoError,
                      "the reader of " + path_ + " went before it read the whole report");
      if (const uint8_t status = give_to_next_reader()) return status;
      if (const uint8_t status = hand_over()) return status;
      left = unread();
      continue;
    }
    if (interruption_.wait_cut_short()) return core::kPrinterTimeout;
    if (PrinterClock::now() >= deadline)
      return failed(core::kPrinterTimeout, "writing to " + path_ + " timed out");
    std::vector<Waker> wakers{{fifo_, 0}};
    wakers.insert(wakers.end(), reads.wakers().begin(), reads.wakers().end());
    rest(interruption_, deadline, wakers, reads.watching() ? kUntilTheEvent : kRestStep);
  }
}

uint8_t FifoPrinter::end_job() {
  uint8_t status = 0;
  if (in_job_) {
    status = hand_over();
    if (status == 0) status = see_report_read();
  }
  close_fifo();
  in_job_ = false;
  report_.clear();
  in_fifo_ = 0;
  return status;
}

std::vector<std::string> FifoPrinter::close() {
  end_job();
  std::vector<std::string> said;
  for (std::string* words : {&open_error_, &failure_})
    if (!words->empty()) said.push_back(std::exchange(*words, {}));
  return said;
}

// What a pipe holds unread is kept while it has a writer.
std::size_t FifoPrinter::unread() const {
  int count = 0;
  return fifo_ >= 0 && ioctl(fifo_, FIONREAD, &count) == 0 ? static_cast<std::size_t>(count) : 0;
}

bool FifoPrinter::reader_gone() const {
  pollfd fifo{fifo_, POLLOUT, 0};
  return poll(&fifo, 1, 0) > 0 && (fifo.revents & POLLERR);
}

void FifoPrinter::close_fifo() {
  if (fifo_ >= 0) ::close(std::exchange(fifo_, -1));
}

}  // namespace printers
