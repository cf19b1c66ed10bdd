#include "core/device/break_flag.h"
#include "os/ctrl_events.h"

namespace os::windows {
namespace {

HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
HANDLE reading_thread = nullptr;

// The system ends the process once an end's handler returns, so it waits
// for the program, which exits meanwhile. The system's own time limit for
// a closing console is a few seconds.
BOOL WINAPI on_control(DWORD event) {
  const bool end =
      event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  if (end) {
    core::post_termination(kHangUp);
  } else {
    core::post_break();
  }
  SetEvent(wake);
  if (reading_thread != nullptr) CancelSynchronousIo(reading_thread);
  if (end) WaitForSingleObject(done, INFINITE);
  return TRUE;
}

}  // namespace

void install_ctrl_handler(bool cancel_reads) {
  if (cancel_reads)
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &reading_thread,
                    0, FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(on_control, TRUE);
}

HANDLE wake_event() {
  return wake;
}

void program_done() {
  SetEvent(done);
}

}  // namespace os::windows
