#include <windows.h>

#include "consoles/plain/plain_console.h"
#include "os/ctrl_events.h"

namespace consoles {

// What a waiting person must see goes out before the keyboard blocks.
PlainConsole::PlainConsole()
    : TranscriptConsole(input_),
      input_(
          interruption(), [this] { flush_transcript(); },
          [this](std::string_view typed) { terminal_showed(typed); }) {
  os::windows::install_ctrl_handler(interruption());
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode, output_mode;
  if (!GetConsoleMode(input, &mode)) return;
  typing_mode_ = mode;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output_mode)) {
    // The console shows the typing on its own line input.
    if ((mode & (ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT)) == (ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT))
      set_terminal_echoes();
    return;
  }
  echo_turned_off_ = SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT) != 0;
}

PlainConsole::~PlainConsole() {
  if (echo_turned_off_) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), typing_mode_);
  os::windows::forget_interruption();
}

}  // namespace consoles
