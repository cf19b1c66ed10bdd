#include "consoles/plain/plain_console.h"

#include <string_view>

namespace consoles::plain {

// What a waiting person must see goes out before the keyboard blocks.
PlainConsole::PlainConsole()
    : TranscriptConsole(input_),
      input_(
          interruption(), [this] { flush_transcript(); },
          [this](std::string_view typed) { terminal_showed(typed); }) {
  take_standard_streams();
}

std::unique_ptr<core::Console> open_console(bool, std::string&) {
  return std::make_unique<PlainConsole>();
}

}  // namespace consoles::plain
