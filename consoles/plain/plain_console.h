#pragma once
// The console of pipes and files, on every system: keys from standard input,
// the screen as a plain-text transcript on standard output, and no sound. A
// break and a request to end (on POSIX SIGINT, SIGTERM, SIGHUP and every
// other signal that ends the program, os/signals.h; on Windows the
// console's control events, os/ctrl_events.h) are posted to the console's
// interruption and take effect at the next key wait, so that the transcript
// is complete. When standard input is a terminal or console that is standard
// output too, it shows the typing and the transcript leaves out what it
// showed; any other terminal or console on standard input has its echo off
// while the console lives, and the transcript shows each answer after its
// question. On POSIX a terminal on standard input also has its suspend
// character off while the console lives, so that Ctrl-Z is typed as a
// character, and the typing it never showed is dropped at the end. On
// Windows the transcript is written in text mode, so its lines end in CR LF.

#include <memory>
#include <optional>
#include <string>

#include "consoles/plain/plain_keyboard.h"
#include "consoles/plain/transcript_console.h"
#ifndef _WIN32
#include "os/signals.h"
#endif

namespace consoles::plain {

class PlainConsole : public TranscriptConsole {
 public:
  // Installs the signal or control handlers and turns the terminal's echo
  // off where the transcript goes elsewhere.
  PlainConsole();
  // Turns the echo back on; on POSIX, puts back the signal handlers found.
  ~PlainConsole() override;

 private:
  // Installs the handlers and sets the terminal or console up: each
  // system's own (plain_console_posix.cpp, plain_console_windows.cpp).
  void take_standard_streams();

  PlainKeyboard input_;
#ifdef _WIN32
  unsigned long typing_mode_ = 0;  // the console's input mode as found
  bool echo_turned_off_ = false;
#else
  std::optional<os::posix::ConsoleSignals> signals_;
#endif
};

// Plain mode, which takes any standard streams (see core::ConsoleOpener).
std::unique_ptr<core::Console> open_console(bool quiet, std::string& trouble);

}  // namespace consoles::plain
