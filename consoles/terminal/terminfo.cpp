/*
 * Looks strings up with tigetstr and runs them through tputs into a std::string. The probe loads a
 * terminal entry of its own and frees it again; the other lookups use the entry that is current.
 */
#include "consoles/terminal/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace consoles::terminal {
namespace {

bool present(const char* string) {
  return string != nullptr && string != reinterpret_cast<const char*>(-1);
}

// tputs passes bytes to a plain function with no context argument, so the target is a global,
// valid during one padded() call and not for two threads at once.
std::string* padded_target;
int append_to_target(int c) {
  padded_target->push_back(static_cast<char>(c));
  return c;
}

std::string padded(const char* string) {
  std::string bytes;
  padded_target = &bytes;
  tputs(string, 1, append_to_target);
  return bytes;
}

}  // namespace

// setupterm rather than a failing newterm, which keeps memory it cannot free.
bool can_place_cursor() {
  int error;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return false;
  const bool can = present(tigetstr("cup"));
  del_curterm(cur_term);
  return can;
}

std::string capability(const char* name) {
  const char* string = tigetstr(name);
  return present(string) ? padded(string) : std::string();
}

std::string cursor_move(int row, int column) {
  const char* cup = tigetstr("cup");
  return present(cup) ? padded(tiparm(cup, row, column)) : std::string();
}

}  // namespace consoles::terminal
