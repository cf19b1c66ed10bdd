#pragma once
// The POSIX printers' waits and writes. Every wait is bounded by a deadline,
// and is given up at once when a break or a request to end the program is
// pending, so that the program answers it without waiting for the printer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/device/interruption.h"

namespace printers {

using PrinterClock = std::chrono::steady_clock;

enum class WaitEnd {
  kDone,      // what was waited for came
  kTimedOut,  // the deadline passed first
  kCutShort,  // a break or a request to end came first
};

// Asks `done` until it says yes, a few milliseconds apart, until the
// deadline; cut short by what the interruption says.
WaitEnd wait_until(core::Interruption& interruption, const std::function<bool()>& done,
                   PrinterClock::time_point deadline);

struct WriteOutcome {
  enum class End { kWritten, kFailed, kTimedOut, kCutShort, kGivenUp } end = End::kWritten;
  int error = 0;  // errno, when kFailed
};

// Writes one byte to a non-blocking descriptor, waiting for room until the
// deadline. A reader that has gone is a failure with EPIPE, not SIGPIPE.
// `given_up`, when set, is asked while there is no room: yes ends the wait.
WriteOutcome write_byte(core::Interruption& interruption, int fd, uint8_t byte,
                        PrinterClock::time_point deadline,
                        const std::function<bool()>& given_up = nullptr);

// The status bits of a failed write: a full disk or a file-size limit is out
// of paper, anything else an I/O error.
uint8_t status_of_write_error(int error);

// The printer's messages for stderr, one a line.
std::string joined(const std::vector<std::string>& lines);

}  // namespace printers
