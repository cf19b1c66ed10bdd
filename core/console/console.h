#pragma once
// A console as one run of the program sees it: where keys come from, where
// sound goes, how wide the screen is, and what shows the screen model. Each
// folder of consoles/ has one class behind this interface and its opener
// (ConsoleOpener, below), which the program's table of consoles names; the
// program opens it and hands it to the session with a printer.

#include <memory>
#include <string>
#include <string_view>

#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "core/screen/screen.h"

namespace core {

class Console {
 public:
  virtual ~Console() = default;

  virtual Keyboard& keyboard() = 0;
  // Breaks and requests to end, which the session hands to the line editor,
  // the output and the printer (the program makes the printer with it).
  // The console's contract:
  // - It posts a break for every Ctrl-C (or Ctrl-Break) that does not reach
  //   the line editor as a key: one a signal or a control handler reports,
  //   and one found by look_for_break. A Ctrl-C read as a key in a key wait
  //   is returned as kBreak, not posted.
  // - It posts a termination for every request to end the program (a signal
  //   that ends it, the console being closed), with the signal's number.
  // - Either one wakes a key wait at once: read_key returns nullopt, and the
  //   line editor delivers the termination (TerminationRequested) or the
  //   break (as Ctrl-C) before any key typed after it. A printer's wait
  //   gives up for either one, and the output then delivers it the same way.
  // - A keyboard that reads Ctrl-C as a key overrides look_for_break: while
  //   the program waits for something else (the printer), it takes a Ctrl-C
  //   typed meanwhile from its input and posts the break.
  // - Where breaks and ends come as signals (POSIX: os/signals.h), the
  //   console installs their handlers while it lives and puts back the ones
  //   it found at every end; a signal ignored at start stays ignored. A
  //   crash gives back what the console changed of the terminal. A stop
  //   hands the terminal to the shell before the program stops, and the
  //   console takes it again only in the terminal's foreground: in the
  //   background it waits, stopped, and a termination asked for meanwhile
  //   ends it without taking the terminal.
  // The interruption lives as long as the console.
  virtual Interruption& interruption() = 0;
  virtual Speaker& speaker() = 0;
  // 80 columns, or 40 where the console had too little room for 80 at start.
  virtual int screen_width() const = 0;
  // Starts showing this screen model; called once, right after start-up made
  // it. The display's hand_back() gives the device back as it was found.
  virtual Display& attach(Screen& screen) = 0;
  // The run is over and the printer closed; `reasons` are the lines that
  // stderr gets, or nothing. A console whose window closes with the program
  // shows them there before it closes; the others leave them to stderr.
  virtual void show_reasons(std::string_view /*reasons*/) {}
};

// How the program opens a console for a run (each console folder has one,
// `open_console`): the console, or null when this run's standard streams are
// not its device. Where they are but cannot be driven, `trouble` says why,
// and the next console in the program's table is tried. Opening installs the
// console's handlers of breaks and ends; its destruction puts back the ones
// it found.
using ConsoleOpener = std::unique_ptr<Console> (*)(bool quiet, std::string& trouble);

}  // namespace core
