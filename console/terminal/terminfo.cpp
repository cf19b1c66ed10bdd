#include "console/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace console::terminal {

// setupterm rather than a failing newterm, which keeps memory it cannot free.
bool can_place_cursor() {
  int error;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const char* cup = tigetstr("cup");
  const bool can = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  return can;
}

}  // namespace console::terminal
