#pragma once
// The CGA colours in a screen buffer's colour table.

#include <windows.h>

namespace consoles::windows {

// Sets the buffer's colour table to the CGA colours, its text attribute to
// light grey on black, and its size and window as they are. False when the
// console refuses.
bool set_cga_colour_table(HANDLE buffer);

}  // namespace consoles::windows
