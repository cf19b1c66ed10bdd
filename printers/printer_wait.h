#pragma once
// The printers' waits, on every system. Each is bounded by a deadline, and
// is given up at once when a break or a request to end the program is
// pending, so that the program answers it without waiting for the printer.

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>

#include "core/device/interruption.h"

namespace printers {

using PrinterClock = std::chrono::steady_clock;

enum class WaitEnd {
  kDone,      // what was waited for came
  kTimedOut,  // the deadline passed first
  kCutShort,  // a break or a request to end came first
};

// What ends a rest at once, besides a signal: a descriptor that is ready
// (POSIX: a pipe with room, a process that ended, a reader gone), a handle
// that is signalled (Windows).
struct Waker {
#ifdef _WIN32
  void* handle = nullptr;
#else
  int fd = -1;
  short events = 0;  // besides POLLERR and POLLHUP, which always wake
#endif
};

// What has no event to wait on (another program's lock, a FIFO's reader
// still to come) is looked at again after this long.
inline constexpr std::chrono::milliseconds kRestStep(50);

// Asks `done` until it says yes, resting between the questions until the
// deadline; cut short by what the interruption says. A rest ends when a
// waker is ready, and at the latest after `step`: the longest that what
// `done` looks at without a waker may go unseen. With a `longest_step`, each
// rest is twice the one before, up to that: what is likely to come soon if
// at all is looked for often at first.
WaitEnd wait_until(core::Interruption& interruption, const std::function<bool()>& done,
                   PrinterClock::time_point deadline, std::span<const Waker> wakers = {},
                   std::chrono::milliseconds step = kRestStep,
                   std::chrono::milliseconds longest_step = {});

// A report goes to its printer in writes of up to this many bytes: the
// whole report in one, which a pipe keeps whole (it does up to PIPE_BUF,
// 4096 bytes on Linux), so that readers that share a FIFO take whole
// reports, and each write is a system call, which costs most under Wine.
inline constexpr std::size_t kWholeWrite = 4096;

// What a write of a report to a printer came to.
struct WriteOutcome {
  enum class End {
    kWritten,
    kFailed,    // the system's error is `error`
    kTimedOut,  // no room for it until the deadline
    kCutShort,  // a break or a request to end came first
    kGivenUp,   // the one waited for (a command) is gone
  } end = End::kWritten;
  long error = 0;
};

// Rests until a waker is ready, a signal or a break or an end comes, or
// the deadline or the step has passed, whichever is first (each system's
// own: printer_wait_posix.cpp, printer_wait_windows.cpp). A key typed where
// the interruption looks for a Ctrl-C ends it too (its key_descriptor()).
void rest(const core::Interruption& interruption, PrinterClock::time_point deadline,
          std::span<const Waker> wakers, std::chrono::milliseconds step);

}  // namespace printers
