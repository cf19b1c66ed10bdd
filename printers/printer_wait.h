#pragma once
// The printers' waits, on every system. Each is bounded by a deadline, and
// is given up at once when a break or a request to end the program is
// pending, so that the program answers it without waiting for the printer.

#include <chrono>
#include <functional>

#include "core/device/interruption.h"

namespace printers {

using PrinterClock = std::chrono::steady_clock;

enum class WaitEnd {
  kDone,      // what was waited for came
  kTimedOut,  // the deadline passed first
  kCutShort,  // a break or a request to end came first
};

// Asks `done` until it says yes, resting between the questions until the
// deadline; cut short by what the interruption says.
WaitEnd wait_until(core::Interruption& interruption, const std::function<bool()>& done,
                   PrinterClock::time_point deadline);

// What a write of one byte to a printer came to.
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

// Rests a few milliseconds, less when a break or an end comes (each system's
// own: printer_wait_posix.cpp, printer_wait_windows.cpp).
void rest_a_moment();

}  // namespace printers
