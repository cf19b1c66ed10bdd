#include <atomic>

#include "os/ctrl_events.h"

namespace os::windows {
namespace {

HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
// The handler runs in a thread of its own and has no way to the console but
// this: the console's interruption.
std::atomic<core::Interruption*> signalled{nullptr};

// The system ends the process once an end's handler returns, with a status
// of its own, so the handler never returns from an end: the program exits
// with its status meanwhile, which ends this thread too. The system's own
// time limit for a closing console is a few seconds.
BOOL WINAPI on_control(DWORD event) {
  const bool end =
      event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  if (core::Interruption* interruption = signalled.load()) {
    if (end) {
      interruption->post_termination(kHangUp);
    } else {
      interruption->post_break();
    }
  }
  SetEvent(wake);
  if (end) {
    WaitForSingleObject(done, INFINITE);
    Sleep(INFINITE);
  }
  return TRUE;
}

}  // namespace

void install_ctrl_handler(core::Interruption& interruption) {
  signalled.store(&interruption);
  SetConsoleCtrlHandler(on_control, TRUE);
}

void forget_interruption() {
  signalled.store(nullptr);
}

HANDLE wake_event() {
  return wake;
}

void program_done() {
  SetEvent(done);
}

}  // namespace os::windows
