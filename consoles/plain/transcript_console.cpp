/*
 * Creates the transcript display and ties it to the answer watch.
 */
#include "consoles/plain/transcript_console.h"

#include <cstdio>

namespace consoles::plain {

core::Display& TranscriptConsole::attach(core::Screen& screen) {
  // Attaching again destroys the earlier display, ending references to it.
  display_ = std::make_unique<PlainDisplay>(
      screen, stdout, [this] { return answers_.answer_begun(); }, terminal_echoes_, write_);
  return *display_;
}

}  // namespace consoles::plain
