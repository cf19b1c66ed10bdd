#pragma once
// The platform of pipes and files: keys from standard input, the screen as a
// plain-text transcript on standard output, and no sound. A break (SIGINT)
// and a request to end (SIGTERM, SIGHUP and every other signal that ends the
// program, console/posix) only raise the console's flags and take effect at
// the next key wait, so that the transcript is complete. When standard input
// is a terminal that is standard output too, it shows the typing and the
// transcript leaves out what it showed; any other terminal on standard input
// has its echo off while the console lives, and the transcript shows each
// answer after its question.

#include "consoles/plain/plain_keyboard.h"
#include "consoles/plain/transcript_console.h"

namespace consoles {

class PlainConsole : public TranscriptConsole {
 public:
  // Installs the signal handlers and turns the terminal's echo off where
  // the transcript goes elsewhere.
  PlainConsole();
  ~PlainConsole() override;  // turns the echo back on

 private:
  PlainKeyboard input_;
};

}  // namespace consoles
