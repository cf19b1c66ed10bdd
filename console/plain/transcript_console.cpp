/*
 * Hooks the screen to a transcript on stdout; its callback captures this console, which must
 * outlive it.
 */
#include "console/plain/transcript_console.h"

#include <cstdio>

namespace console {

Display& TranscriptConsole::attach(Screen& screen) {
  display_ = std::make_unique<PlainDisplay>(
      screen, stdout, [this] { return answers_.answer_begun(); }, terminal_echoes_);
  return *display_;
}

}  // namespace console
