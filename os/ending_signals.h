#pragma once
// The signals whose default action ends the program, other than SIGINT (a
// break) and the faults that are crashes. Both POSIX consoles take each of
// them as a request to end, which unwinds the session: the screen and the
// terminal are handed back, the print job is ended, and the status is 128 +
// the signal's number.

#include <signal.h>

#include <span>

namespace os::posix {

// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE and the rest,
// the real-time signals included.
std::span<const int> ending_signals();

// Adds them to the set.
void add_ending_signals(sigset_t& set);

// The faults of the program itself, whose default action it keeps once the
// terminal is rescued.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

// Whether the signal was ignored when the program started; such a signal
// (nohup's SIGHUP) stays ignored.
bool ignored_at_start(int signal);

}  // namespace os::posix
