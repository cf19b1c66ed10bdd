/*
 * Polls a condition, resting between questions, until it holds, an interruption comes or the
 * deadline passes; the condition is asked first, so it wins even after the deadline.
 */
#include "printers/printer_wait.h"

#include <algorithm>

namespace printers {

WaitEnd wait_until(core::Interruption& interruption, const std::function<bool()>& done,
                   PrinterClock::time_point deadline, std::span<const Waker> wakers,
                   std::chrono::milliseconds step, std::chrono::milliseconds longest_step) {
  for (;;) {
    if (done()) return WaitEnd::kDone;
    if (interruption.wait_cut_short()) return WaitEnd::kCutShort;
    if (PrinterClock::now() >= deadline) return WaitEnd::kTimedOut;
    rest(interruption, deadline, wakers, step);
    // With 10 ms and a longest of 50, rests run 10, 20, 40, 50.
    if (longest_step > step) step = std::min(step * 2, longest_step);
  }
}

}  // namespace printers
