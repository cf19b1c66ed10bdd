#pragma once
// What the POSIX printers share: the write of a report to a descriptor that
// may have no room, and what a failed write comes to.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "printers/printer_wait.h"

namespace printers {

// Writes `bytes` to a non-blocking descriptor in as few writes as it takes,
// waiting for room until `time_limit` has passed since the last byte it
// took. `written` tells how far it got, whatever the end. A reader that has
// gone is a failure with EPIPE, not SIGPIPE. `given_up`, when set, is asked
// while there is no room: yes ends the wait, whose rests `wakers` and `step`
// end too, as in wait_until().
WriteOutcome write_all(core::Interruption& interruption, int fd, std::string_view bytes,
                       std::size_t& written, std::chrono::milliseconds time_limit,
                       const std::function<bool()>& given_up = nullptr,
                       std::span<const Waker> wakers = {},
                       std::chrono::milliseconds step = kRestStep);

// The status bits of a failed write: a full disk or a file-size limit is out
// of paper, anything else an I/O error.
uint8_t status_of_write_error(int error);

}  // namespace printers
