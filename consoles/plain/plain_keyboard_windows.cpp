#include <windows.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "consoles/plain/plain_keyboard.h"
#include "os/ctrl_events.h"

namespace consoles::plain {

// Shared with the reading thread, which outlives the keyboard when the
// program ends while it is blocked in a read. A console's text is read as
// UTF-16, whatever its code page, and taken on as UTF-8, as pipes and files
// are read.
struct PlainKeyboard::Reader {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  bool console = is_console(input);
  HANDLE asked = CreateEventW(nullptr, FALSE, FALSE, nullptr);     // read once more
  HANDLE returned = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // the read has returned
  std::array<char, 65536> buffer;
  DWORD count = 0;  // 0 at the end of input or on a failure
  bool running = false;

  static bool is_console(HANDLE handle) {
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
  }

  DWORD read_file() {
    DWORD read = 0;
    return ReadFile(input, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) ? read
                                                                                             : 0;
  }

  // At most a third of the buffer's size in UTF-16 units, so that the
  // UTF-8 fits.
  DWORD read_console() {
    std::array<wchar_t, sizeof buffer / 3> text;
    DWORD read = 0;
    if (!ReadConsoleW(input, text.data(), static_cast<DWORD>(text.size()), &read, nullptr))
      return 0;
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(read), buffer.data(),
                            static_cast<int>(buffer.size()), nullptr, nullptr);
    return size > 0 ? static_cast<DWORD>(size) : 0;
  }

  static DWORD WINAPI run(void* shared) {
    const std::shared_ptr<Reader> reader(std::move(*static_cast<std::shared_ptr<Reader>*>(shared)));
    delete static_cast<std::shared_ptr<Reader>*>(shared);
    while (WaitForSingleObject(reader->asked, INFINITE) == WAIT_OBJECT_0) {
      reader->count = reader->console ? reader->read_console() : reader->read_file();
      SetEvent(reader->returned);
    }
    return 0;
  }
};

PlainKeyboard::PlainKeyboard(core::Interruption& interruption,
                             std::function<void()> before_blocking,
                             std::function<void(std::string_view)> typed_after_wait)
    : reader_(std::make_shared<Reader>()),
      interruption_(interruption),
      before_blocking_(std::move(before_blocking)),
      typed_after_wait_(std::move(typed_after_wait)) {}

bool PlainKeyboard::readable_now() const {
  switch (GetFileType(reader_->input)) {
    case FILE_TYPE_DISK:
      return true;
    case FILE_TYPE_PIPE: {
      // A pipe that cannot be peeked is taken as empty: the question goes
      // out before the read, which returns at once if the pipe has ended.
      // Under Wine, a Unix pipe cannot be peeked at all.
      DWORD available = 0;
      return PeekNamedPipe(reader_->input, nullptr, 0, nullptr, &available, nullptr) &&
             available > 0;
    }
    default:
      return false;
  }
}

std::optional<core::Key> PlainKeyboard::read_key() {
  while (true) {
    if (const std::optional<core::Key> key = decoder_.next()) return key;
    if (at_end_) return kEndOfInput;
    waited_ = reading_ || !readable_now();
    if (waited_ && before_blocking_) before_blocking_();
    if (interruption_.pending_termination() != 0 || interruption_.break_pending())
      return std::nullopt;
    if (!reader_->running) {
      auto* shared = new std::shared_ptr<Reader>(reader_);
      const HANDLE thread = CreateThread(nullptr, 0, Reader::run, shared, 0, nullptr);
      if (thread == nullptr) {
        delete shared;
        at_end_ = true;  // standard input cannot be read
        continue;
      }
      CloseHandle(thread);
      reader_->running = true;
    }
    if (!std::exchange(reading_, true)) SetEvent(reader_->asked);
    const HANDLE waits[] = {reader_->returned, os::windows::wake_event()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) continue;
    reading_ = false;
    if (reader_->count == 0) {
      decoder_.finish();
      at_end_ = true;
      continue;
    }
    const std::string_view typed(reader_->buffer.data(), reader_->count);
    if (waited_ && typed_after_wait_) {
      // The console shows a line end as the transcript's text mode writes it.
      std::string shown;
      for (std::size_t i = 0; i < typed.size(); ++i)
        if (typed[i] != '\r' || i + 1 == typed.size() || typed[i + 1] != '\n') shown += typed[i];
      typed_after_wait_(shown);
    }
    decoder_.feed(typed);
  }
}

}  // namespace consoles::plain
