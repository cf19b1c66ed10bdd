#pragma once
// The Windows console: the screen model drawn into a screen buffer of the
// program's own, sized to the screen, keys from ReadConsoleInputW, tones
// through Beep. The user's screen buffer, with its size, contents, cursor and
// colours, is never drawn on: it is made active again at the end, with the
// console's title and modes as they were, and the last rows of the screen are
// written to it. A console made for this program alone (started from
// Explorer) keeps the last screen until a key is pressed, so that it can be
// read before the window closes.

#include <memory>
#include <string>
#include <string_view>

#include "core/console/console.h"

namespace consoles::windows {

class WindowsConsole : public core::Console {
 public:
  // Takes the console over; stdin and stdout must both be the console.
  // Returns nullptr when no screen buffer of its own can be made.
  static std::unique_ptr<WindowsConsole> open(bool quiet);
  ~WindowsConsole() override;  // gives the console back if that has not been done yet
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;

  core::Keyboard& keyboard() override;
  // Ctrl-Break's control event and the console's closing post here; a
  // Ctrl-C (or Ctrl-Break key) typed while the printer is waited for is
  // taken from the console's input.
  core::Interruption& interruption() override;
  core::Speaker& speaker() override;
  int screen_width() const override;
  core::Display& attach(core::Screen& screen) override;
  // A console made for this program alone shows the reasons below the last
  // screen and keeps it until a key is pressed.
  void show_reasons(std::string_view reasons) override;

 private:
  struct Parts;
  explicit WindowsConsole(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

// The Windows console when stdin and stdout are both the console (see
// core::ConsoleOpener).
std::unique_ptr<core::Console> open_console(bool quiet, std::string& trouble);

}  // namespace consoles::windows
