/*
 * Treats every descriptor as something other than a virtual console and ignores tone requests.
 */
#include "console/terminal/console_tones.h"

namespace console::terminal {

bool is_virtual_console(int) {
  return false;
}
bool can_play_tones(int) {
  return false;
}
void start_tone(int, int, int) {}
void silence_tone(int) {}

}  // namespace console::terminal
