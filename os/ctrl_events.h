#pragma once
// The console's control events: Ctrl-C and Ctrl-Break are a break; the
// console being closed, the user logging off and the system shutting down
// end the program as a hang-up does on POSIX. Each is only posted to the
// console's interruption and wakes the key wait; the program ends at its own
// pace, and the handler of an end holds the system back until it has.

#include <windows.h>

#include "core/device/interruption.h"

namespace os::windows {

// The signal number an end by the console's closing reports, as SIGHUP.
inline constexpr int kHangUp = 1;

void install_ctrl_handler(core::Interruption& interruption);
// The console that owned the interruption is gone: events post nothing more.
void forget_interruption();
// Signalled whenever a break or an end has been posted.
HANDLE wake_event();
// The program has handed everything back and is about to exit.
void program_done();

}  // namespace os::windows
