#pragma once
// What the POSIX printers share: the write of one byte to a descriptor that
// may have no room, and what a failed write comes to.

#include <cstdint>
#include <functional>

#include "printers/printer_wait.h"

namespace printers {

// Writes one byte to a non-blocking descriptor, waiting for room until the
// deadline. A reader that has gone is a failure with EPIPE, not SIGPIPE.
// `given_up`, when set, is asked while there is no room: yes ends the wait,
// whose rests `wakers` and `step` end too, as in wait_until().
WriteOutcome write_byte(core::Interruption& interruption, int fd, uint8_t byte,
                        PrinterClock::time_point deadline,
                        const std::function<bool()>& given_up = nullptr,
                        std::span<const Waker> wakers = {},
                        std::chrono::milliseconds step = kRestStep);

// The status bits of a failed write: a full disk or a file-size limit is out
// of paper, anything else an I/O error.
uint8_t status_of_write_error(int error);

}  // namespace printers
