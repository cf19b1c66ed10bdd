#pragma once
// The console's control events: Ctrl-C and Ctrl-Break are a break; the
// console being closed, the user logging off and the system shutting down
// end the program as a hang-up does on POSIX. Each only raises its flag in
// console/break_flag.h and wakes the key wait; the program ends at its own
// pace, and the handler of an end holds the system back until it has.

#include <windows.h>

namespace os::windows {

// The signal number an end by the console's closing reports, as SIGHUP.
inline constexpr int kHangUp = 1;

// `cancel_reads`: a break or an end also cancels a read that blocks in this
// thread (plain mode reads standard input so).
void install_ctrl_handler(bool cancel_reads);
// Signalled whenever a break or an end has been posted.
HANDLE wake_event();
// The program has handed everything back and is about to exit.
void program_done();

}  // namespace os::windows
