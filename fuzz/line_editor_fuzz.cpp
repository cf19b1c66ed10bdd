// The line editor on an arbitrary key stream, on the in-memory screen. Before
// every key: the line holds at most 255 codes and its zero, the cursor index
// lies within the line, the screen cursor on the text rows at the place of
// the index, the line's codes in the cells from its start, and row 25 as it
// was. A refused key changed nothing.
//
// Input: the width (bit 0 of the first byte: 40, else 80), the row and the
// column where the answers begin, then the keys: a byte is a character code,
// except 0, after which the next byte picks an extended key or a break signal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "consoles/memory/memory_devices.h"
#include "consoles/memory/memory_keyboard.h"
#include "core/device/interruption.h"
#include "core/input/line_editor.h"
#include "core/screen/screen.h"
#include "fuzz/require.h"

namespace {

using core::Cell;
using core::EditorState;
using core::Key;
using core::Position;
using core::Screen;
using fuzzing::require;

constexpr int kExtendedKeys = static_cast<int>(core::ExtendedKey::kOther) + 1;

constexpr int kWidestScreen = 80;
constexpr int kMaxCells = Screen::kRows * kWidestScreen;

// The editor's state and every cell of the screen, row after row.
struct Snapshot {
  EditorState state;
  std::array<Cell, kMaxCells> cells;
};

class CheckedKeyboard : public core::Keyboard {
 public:
  CheckedKeyboard(consoles::memory::MemoryKeyboard& keys, Screen& screen,
                  consoles::memory::MemorySpeaker& speaker)
      : keys_(keys), screen_(screen), speaker_(speaker), soft_key_row_(row(Screen::kRows)) {}

  void watch(const core::LineEditor& editor) { editor_ = &editor; }
  // The editor begins a new line: the key before it was Enter or a break.
  void new_line() { has_last_ = false; }

  FUZZ_NO_COVERAGE std::optional<Key> read_key() override {
    check();
    return keys_.read_key();
  }

 private:
  std::vector<Cell> row(int r) const {
    const auto cells = screen_.row(r);
    return {cells.begin(), cells.end()};
  }

  void take_cells(std::array<Cell, kMaxCells>& cells) const {
    for (int r = 1; r <= Screen::kRows; ++r) {
      const auto row = screen_.row(r);
      std::memcpy(&cells[static_cast<std::size_t>((r - 1) * screen_.width())], row.data(),
                  row.size_bytes());
    }
  }

  FUZZ_NO_COVERAGE Position position_of(const EditorState& s, int index) const {
    const int offset = s.start.column - 1 + index;
    return {s.start.row + offset / screen_.width(), offset % screen_.width() + 1};
  }

  FUZZ_NO_COVERAGE bool on_text_rows(Position p) const {
    return p.row >= 1 && p.row <= Screen::kTextRows && p.column >= 1 && p.column <= screen_.width();
  }

  FUZZ_NO_COVERAGE void check() {
    const EditorState& s = editor_->state();
    const int width = screen_.width();
    Snapshot& now = snapshots_[current_];
    now.state = s;
    take_cells(now.cells);

    require(s.length >= 0 && s.length <= EditorState::kMaxLength, "line length out of range");
    require(s.index >= 0 && s.index <= s.length, "cursor index outside the line");
    require(s.line[s.length] == 0, "line not ended by a zero");
    require(on_text_rows(screen_.cursor()), "screen cursor off the text rows");
    require(screen_.cursor() == position_of(s, s.index), "screen cursor not at the index");
    require(on_text_rows(s.start), "start position off the text rows");
    require(s.end == position_of(s, s.length), "end position not after the last character");
    // The line's cells follow each other row by row from the start.
    const int first = (s.start.row - 1) * width + s.start.column - 1;
    require(first + s.length <= Screen::kTextRows * width, "line runs past the text rows");
    bool in_step = true;
    for (int i = 0; i < s.length; ++i)
      in_step &= s.line[i] != 0 && now.cells[static_cast<std::size_t>(first + i)].code == s.line[i];
    require(in_step, "screen out of step with the line, or a zero code in it");
    require(std::memcmp(&now.cells[static_cast<std::size_t>(Screen::kTextRows * width)],
                        soft_key_row_.data(), soft_key_row_.size() * sizeof(Cell)) == 0,
            "row 25 written");
    require(screen_.cursor_shape() ==
                (s.insert_mode ? core::CursorShape::kBlock : core::CursorShape::kUnderline),
            "cursor shape does not show the mode while waiting");

    const std::size_t sounds = speaker_.sounds().size();
    const bool refused =
        sounds > sounds_checked_ && speaker_.sounds().back() == core::Sound::kRefusal;
    if (has_last_ && refused) {
      const Snapshot& last = snapshots_[1 - current_];
      require(last.state.line == s.line && last.state.length == s.length &&
                  last.state.index == s.index && last.state.insert_mode == s.insert_mode &&
                  last.state.start == s.start && last.state.end == s.end,
              "a refused key changed the line");
      require(std::memcmp(last.cells.data(), now.cells.data(),
                          Screen::kRows * width * sizeof(Cell)) == 0,
              "a refused key changed the screen");
    }
    sounds_checked_ = sounds;
    has_last_ = true;
    current_ = 1 - current_;
  }

  consoles::memory::MemoryKeyboard& keys_;
  Screen& screen_;
  consoles::memory::MemorySpeaker& speaker_;
  const core::LineEditor* editor_ = nullptr;
  const std::vector<Cell> soft_key_row_;
  std::array<Snapshot, 2> snapshots_;  // now and before the last key, by turns
  int current_ = 0;
  bool has_last_ = false;
  std::size_t sounds_checked_ = 0;
};

void add_keys(consoles::memory::MemoryKeyboard& keys, const uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != 0) {
      keys.add(Key::character(data[i]));
    } else if (++i < size) {
      const int pick = data[i] % (kExtendedKeys + 1);
      if (pick == kExtendedKeys) {
        keys.add_break_signal();
      } else {
        keys.add(Key::extended_key(static_cast<core::ExtendedKey>(pick)));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  consoles::memory::MemorySpeaker speaker;
  Screen screen((data[0] & 1) ? 40 : kWidestScreen, speaker);
  screen.move_cursor({1 + data[1] % Screen::kTextRows, 1 + data[2] % screen.width()});
  core::Interruption interruption;
  consoles::memory::MemoryKeyboard keys(interruption);
  add_keys(keys, data + 3, size - 3);

  CheckedKeyboard keyboard(keys, screen, speaker);
  consoles::memory::MemoryDisplay display;
  core::LineEditor editor(screen, keyboard, display, speaker, interruption);
  keyboard.watch(editor);
  while (keys.remaining() > 0) {
    keyboard.new_line();
    try {
      editor.read_line();
    } catch (const core::BreakRequested&) {
    }
    screen.line_end();
  }
  return 0;
}
