#include <windows.h>

#include <algorithm>
#include <vector>

#include "os/ctrl_events.h"
#include "printers/printer_wait.h"

namespace printers {

// A Ctrl-C typed at a console that reads it as a key is looked for after
// the step.
void rest(const core::Interruption&, PrinterClock::time_point deadline,
          std::span<const Waker> wakers, std::chrono::milliseconds step) {
  std::vector<HANDLE> handles{os::windows::wake_event()};
  for (const Waker& waker : wakers)
    if (waker.handle != nullptr) handles.push_back(waker.handle);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PrinterClock::now());
  const auto timeout = std::clamp(left, std::chrono::milliseconds(0), std::min(step, kRestStep));
  WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                         static_cast<DWORD>(timeout.count()));
}

}  // namespace printers
