#pragma once
// What the terminal's description says, looked up before ncurses is started
// on it.

namespace console::terminal {

// Whether the type in TERM is known and can place the cursor; a terminal that
// cannot (a dumb one) can show no screen.
bool can_place_cursor();

}  // namespace console::terminal
