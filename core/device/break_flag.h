#pragma once
// The pending user break: set from a signal handler, delivered by the key
// reader as Ctrl-C before any key typed after it. A request to end (SIGTERM,
// SIGHUP) is kept the same way and ends the program at the next key wait.
// Either one, when it comes while the printer is being waited for, ends the
// wait at once.

#include <functional>

namespace core {

void post_break() noexcept;     // async-signal-safe
bool take_break() noexcept;     // reads and clears the flag
bool break_pending() noexcept;  // reads it only: for a wait that gives up for it

// A keyboard that reads Ctrl-C as a key (a terminal in raw mode) looks for
// one typed while the program waits for something other than a key, the
// printer, and posts the break itself. Set by that keyboard's platform.
void set_break_watch(std::function<void()> watch);
void watch_for_break();  // runs the watch, when there is one

void post_termination(int signal) noexcept;  // async-signal-safe
int pending_termination() noexcept;          // the signal, or 0

// Thrown by the line editor on Ctrl-C; the frame answers with the break report.
struct BreakRequested {};

// Thrown by the line editor, and by the output when a printer's wait gave up
// for it, when a termination is pending; the frame hands the display back and
// exits with 128 + the signal's number.
struct TerminationRequested {
  int signal;
};

}  // namespace core
