#include "printers/posix_io.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/device/devices.h"

namespace printers {
namespace {

// A write to a pipe whose reader is gone must come back as EPIPE instead of
// killing the program: SIGPIPE is blocked around the write, and one that the
// write raised is taken off the pending set before the mask is restored.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &sigpipe_, &previous_);
    was_pending_ = is_pending();
  }
  ~SigpipeBlocked() {
    if (!was_pending_ && is_pending()) {
      int taken;
      sigwait(&sigpipe_, &taken);  // returns at once: the signal is pending
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  bool is_pending() const {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t sigpipe_;
  sigset_t previous_;
  bool was_pending_ = false;
};

}  // namespace

WriteOutcome write_all(core::Interruption& interruption, int fd, std::string_view bytes,
                       std::size_t& written, std::chrono::milliseconds time_limit,
                       const std::function<bool()>& given_up, std::span<const Waker> wakers,
                       std::chrono::milliseconds step) {
  std::vector<Waker> room{{fd, POLLOUT}};
  room.insert(room.end(), wakers.begin(), wakers.end());
  written = 0;
  PrinterClock::time_point deadline = PrinterClock::now() + time_limit;
  while (written < bytes.size()) {
    ssize_t count;
    int error;
    {
      SigpipeBlocked blocked;
      count = ::write(fd, bytes.data() + written, bytes.size() - written);
      error = errno;
    }
    using End = WriteOutcome::End;
    if (count > 0) {
      written += static_cast<std::size_t>(count);
      deadline = PrinterClock::now() + time_limit;
      continue;
    }
    if (count == 0) return {End::kFailed, EIO};
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EWOULDBLOCK) return {End::kFailed, error};
    if (given_up && given_up()) return {End::kGivenUp};
    if (interruption.wait_cut_short()) return {End::kCutShort};
    if (PrinterClock::now() >= deadline) return {End::kTimedOut};
    rest(interruption, deadline, room, step);
  }
  return {};
}

uint8_t status_of_write_error(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
    return core::kPrinterOutOfPaper | core::kPrinterIoError;
  }
  return core::kPrinterIoError;
}

}  // namespace printers
