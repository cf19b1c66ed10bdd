#include <cstdio>
#include <string_view>
#include <utility>

#include "consoles/plain/pipe_console.h"
#include "os/ctrl_events.h"

namespace consoles::windows {

PipeKeyboard::PipeKeyboard(core::Interruption& interruption, std::function<void()> before_blocking)
    : input_(GetStdHandle(STD_INPUT_HANDLE)),
      interruption_(interruption),
      before_blocking_(std::move(before_blocking)) {}

bool PipeKeyboard::readable_now() const {
  switch (GetFileType(input_)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      // A pipe that cannot be peeked is taken as empty: the question goes
      // out before the read, which returns at once if the pipe has ended.
      // Under Wine, a Unix pipe cannot be peeked at all.
      DWORD available = 0;
      return PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) && available > 0;
    }
    default:
      return false;
  }
}

std::optional<core::Key> PipeKeyboard::read_key() {
  while (true) {
    if (const std::optional<core::Key> key = decoder_.next()) return key;
    if (at_end_) return kEndOfInput;
    if (before_blocking_ && !readable_now()) before_blocking_();
    if (interruption_.pending_termination() != 0 || interruption_.break_pending())
      return std::nullopt;
    DWORD count = 0;
    if (!ReadFile(input_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &count, nullptr)) {
      // A break or an end cancels the read.
      if (GetLastError() == ERROR_OPERATION_ABORTED) return std::nullopt;
      count = 0;
    }
    if (count == 0) {
      decoder_.finish();
      at_end_ = true;
      continue;
    }
    decoder_.feed(std::string_view(buffer_.data(), count));
  }
}

// What a waiting person must see goes out before the keyboard blocks.
PipeConsole::PipeConsole()
    : TranscriptConsole(input_), input_(interruption(), [this] { flush_transcript(); }) {
  os::windows::install_ctrl_handler(interruption(), true);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD output_mode;
  if (GetConsoleMode(input, &typing_mode_) &&
      !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &output_mode))
    echo_turned_off_ = SetConsoleMode(input, typing_mode_ & ~ENABLE_ECHO_INPUT) != 0;
}

PipeConsole::~PipeConsole() {
  if (echo_turned_off_) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), typing_mode_);
  os::windows::forget_interruption();
}

}  // namespace consoles::windows
