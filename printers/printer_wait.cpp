/*
 * Asks a condition again after each rest() until it holds, the wait is cut short or the deadline
 * passes.
 */
#include "printers/printer_wait.h"

namespace printers {

WaitEnd wait_until(core::Interruption& interruption, const std::function<bool()>& done,
                   PrinterClock::time_point deadline, std::span<const Waker> wakers,
                   std::chrono::milliseconds step) {
  for (;;) {
    // Asked first, so what has already come counts as kDone even when the deadline is past.
    if (done()) return WaitEnd::kDone;
    if (interruption.wait_cut_short()) return WaitEnd::kCutShort;
    if (PrinterClock::now() >= deadline) return WaitEnd::kTimedOut;
    rest(interruption, deadline, wakers, step);
  }
}

}  // namespace printers
