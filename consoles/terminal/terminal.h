#pragma once
// The terminal console: the screen model shown on a terminal through
// ncurses, keys read from it, and its speaker. The terminal is taken over at
// open and handed back as it was found at every end, signals and crashes
// included.

#include <memory>
#include <string>

#include "core/console/console.h"
#include "core/screen/screen.h"

namespace consoles::terminal {

class TerminalConsole : public core::Console {
 public:
  // Takes over the terminal; stdin and stdout must both be terminals. `quiet`
  // silences the speaker. Returns nullptr when the terminal cannot be driven
  // (its type is unknown, or it cannot place the cursor), leaving it
  // untouched.
  static std::unique_ptr<TerminalConsole> open(bool quiet);
  ~TerminalConsole() override;  // hands the terminal back if that has not been done yet
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // 40 when the terminal had fewer than 80 columns at start-up, else 80.
  int screen_width() const override;
  core::Speaker& speaker() override;
  // Keys typed on the terminal; the display is drawn by its own refresh().
  core::Keyboard& keyboard() override;
  // SIGINT and the signals that end the program post here; a Ctrl-C typed
  // while the printer is waited for is found in the keys typed meanwhile.
  core::Interruption& interruption() override;
  // Starts showing this screen model; its hand_back() ends the terminal's use
  // and leaves the rows above the cursor on the terminal's normal screen.
  core::Display& attach(core::Screen& screen) override;

 private:
  struct Parts;
  explicit TerminalConsole(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

// The terminal console when stdin and stdout are both terminals (see
// core::ConsoleOpener).
std::unique_ptr<core::Console> open_console(bool quiet, std::string& trouble);

}  // namespace consoles::terminal
