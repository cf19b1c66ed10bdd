/*
 * Answers no to both queries and makes starting or silencing a tone do nothing.
 */
#include "consoles/terminal/console_tones.h"

namespace consoles::terminal {

bool is_virtual_console(int) {
  return false;
}
bool can_play_tones(int) {
  return false;
}
void start_tone(int, int, int) {}
void silence_tone(int) {}

}  // namespace consoles::terminal
