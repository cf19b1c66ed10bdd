#include "printers/printer_wait.h"

#include "core/device/break_flag.h"

namespace printers {

bool printer_wait_cut_short() {
  core::watch_for_break();
  return core::break_pending() || core::pending_termination() != 0;
}

int pending_end_signal() {
  return core::pending_termination();
}

WaitEnd wait_until(const std::function<bool()>& done, PrinterClock::time_point deadline) {
  for (;;) {
    if (done()) return WaitEnd::kDone;
    if (printer_wait_cut_short()) return WaitEnd::kCutShort;
    if (PrinterClock::now() >= deadline) return WaitEnd::kTimedOut;
    rest_a_moment();
  }
}

}  // namespace printers
