#pragma once
// The pending user break: set from a signal handler, delivered by the key
// reader as Ctrl-C before any key typed after it.

namespace console {

void post_break() noexcept;  // async-signal-safe
bool take_break() noexcept;  // reads and clears the flag

// Thrown by the line editor on Ctrl-C; the frame answers with the break report.
struct BreakRequested {};

}  // namespace console
