#include <windows.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "consoles/plain/plain_console.h"
#include "os/ctrl_events.h"
#include "os/wide_text.h"

namespace consoles::plain {
namespace {

// A console is given the transcript as UTF-16, so that it shows the glyphs
// whatever its code page; its lines end in CR LF, as in text mode.
void write_to_console(HANDLE console, std::string_view utf8) {
  std::string text;
  for (const char c : utf8) {
    if (c == '\n') text += '\r';
    text += c;
  }
  const std::wstring wide = os::windows::wide(text);
  for (std::size_t start = 0; start < wide.size();) {
    DWORD written = 0;
    if (!WriteConsoleW(console, wide.data() + start, static_cast<DWORD>(wide.size() - start),
                       &written, nullptr) ||
        written == 0)
      throw core::WriteFailed{EIO};
    start += written;
  }
}

}  // namespace

void PlainConsole::take_standard_streams() {
  os::windows::install_ctrl_handler(interruption());
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode, output_mode;
  const bool output_is_console = GetConsoleMode(output, &output_mode);
  if (output_is_console)
    set_transcript_writer([output](std::string_view text) { write_to_console(output, text); });
  if (!GetConsoleMode(input, &mode)) return;
  typing_mode_ = mode;
  if (output_is_console) {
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

}  // namespace consoles::plain
