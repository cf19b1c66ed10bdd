#pragma once
// The platform of pipes and files: keys from standard input, the screen as a
// plain-text transcript on standard output, and no sound. A break (SIGINT)
// and a request to end (SIGTERM, SIGHUP and every other signal that ends the
// program, console/posix) only raise the console's flags and take effect at
// the next key wait, so that the transcript is complete. When standard input
// is a terminal, its echo is off while the console lives: the transcript
// shows each answer after its question.

#include <memory>

#include "console/console.h"
#include "console/plain/answer_watch.h"
#include "console/plain/plain_display.h"
#include "console/plain/plain_keyboard.h"
#include "console/screen.h"
#include "console/silent_speaker.h"

namespace console {

class PlainConsole : public Console {
 public:
  // Installs the signal handlers and turns the terminal's echo off.
  PlainConsole();
  ~PlainConsole() override;  // turns the echo back on
  PlainConsole(const PlainConsole&) = delete;
  PlainConsole& operator=(const PlainConsole&) = delete;

  Keyboard& keyboard() override { return keyboard_; }
  Speaker& speaker() override { return speaker_; }
  int screen_width() const override { return 80; }
  // Starts the transcript of this screen model. A failed write of it throws
  // WriteFailed, from here on and from the keyboard.
  Display& attach(Screen& screen) override;

 private:
  std::unique_ptr<PlainDisplay> display_;
  PlainKeyboard input_;
  AnswerWatch keyboard_{input_};
  SilentSpeaker speaker_;
};

}  // namespace console
