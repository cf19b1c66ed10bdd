#pragma once
// What the terminal's description says, and its strings as they are written:
// with their padding worked out by tputs, so that a padding request such as
// `$<5>` never reaches the terminal as text.

#include <string>

namespace consoles::terminal {

// Whether the type in TERM is known and can place the cursor; a terminal that
// cannot (a dumb one) can show no screen. Looked up before ncurses is started.
bool can_place_cursor();

// The string capability `name` of the terminal ncurses runs on, ready to be
// written as is; empty when the terminal lacks it.
std::string capability(const char* name);

// The bytes that move the cursor to `row` and `column` (from 0); empty when
// the terminal cannot.
std::string cursor_move(int row, int column);

}  // namespace consoles::terminal
