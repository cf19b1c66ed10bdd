#include "core/input/line_editor.h"

#include <algorithm>
#include <optional>

namespace core {
namespace {

// The codes of the editing keys: the key that gives each, then the control
// key that types it.
constexpr uint8_t kEraseToEnd = 5;     // Ctrl-End, Ctrl-E
constexpr uint8_t kToEnd = 14;         // End, Ctrl-N
constexpr uint8_t kToggleInsert = 18;  // Ins, Ctrl-R
constexpr uint8_t kRight = 28;         // Right, Ctrl-backslash
constexpr uint8_t kLeft = 29;          // Left, Ctrl-right bracket
// The codes of moves this editor does not make: each is refused.
constexpr uint8_t kWordLeft = 2;      // Ctrl-Left, Ctrl-B
constexpr uint8_t kWordRight = 6;     // Ctrl-Right, Ctrl-F
constexpr uint8_t kLineFeed = 10;     // Alt-Enter, Ctrl-J
constexpr uint8_t kHome = 11;         // Home, Ctrl-K
constexpr uint8_t kClearScreen = 12;  // Ctrl-Home, Ctrl-L
constexpr uint8_t kUp = 30;           // Up, Ctrl-6
constexpr uint8_t kDown = 31;         // Down, Ctrl-minus
// Ctrl-PgDn's code, which is entered as a character, as Ctrl-A's.
constexpr uint8_t kCtrlPgDn = 1;

std::optional<uint8_t> code_of(ExtendedKey key) {
  switch (key) {
    case ExtendedKey::kLeft:
      return kLeft;
    case ExtendedKey::kRight:
      return kRight;
    case ExtendedKey::kAltEnter:
      return kLineFeed;
    case ExtendedKey::kCtrlRight:
      return kWordRight;
    case ExtendedKey::kCtrlLeft:
      return kWordLeft;
    case ExtendedKey::kCtrlPgDn:
      return kCtrlPgDn;
    case ExtendedKey::kIns:
      return kToggleInsert;
    case ExtendedKey::kDel:
      return kDelete;
    case ExtendedKey::kEnd:
      return kToEnd;
    case ExtendedKey::kCtrlEnd:
      return kEraseToEnd;
    case ExtendedKey::kHome:
      return kHome;
    case ExtendedKey::kCtrlHome:
      return kClearScreen;
    case ExtendedKey::kUp:
      return kUp;
    case ExtendedKey::kDown:
      return kDown;
    case ExtendedKey::kOther:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

LineEditor::LineEditor(Screen& screen, Keyboard& keyboard, Display& display, Speaker& speaker,
                       Interruption& interruption)
    : screen_(screen),
      keyboard_(keyboard),
      display_(display),
      speaker_(speaker),
      interruption_(interruption) {}

std::string_view LineEditor::read_line() {
  begin();
  while (!take(next_key())) {
  }
  return line();
}

void LineEditor::begin() {
  state_.index = 0;
  state_.length = 0;
  state_.line[0] = 0;
  state_.start = screen_.cursor();
  state_.end = state_.start;
}

std::string_view LineEditor::line() const {
  return {reinterpret_cast<const char*>(state_.line.data()),
          static_cast<std::size_t>(state_.length)};
}

// A pending break comes before any key typed after it; the cursor shows only
// while the wait lasts.
Key LineEditor::next_key() {
  while (true) {
    if (const int signal = interruption_.pending_termination()) throw TerminationRequested{signal};
    if (interruption_.take_break()) return Key::character(kBreak);
    screen_.set_cursor_shape(state_.insert_mode ? CursorShape::kBlock : CursorShape::kUnderline);
    display_.refresh();
    const std::optional<Key> key = keyboard_.read_key();
    screen_.set_cursor_shape(CursorShape::kHidden);
    if (key) return *key;
  }
}

bool LineEditor::take(Key key) {
  const std::optional<uint8_t> code = key.extended ? code_of(key.extended_code) : key.code;
  if (!code || *code == 0) {
    refuse();
    return false;
  }
  EditorState& s = state_;
  switch (*code) {
    case kBreak:
      throw BreakRequested{};
    case kEnter:
      s.insert_mode = false;
      return true;
    case kEraseToEnd:
      erase_to_end();
      s.insert_mode = false;
      break;
    case kToEnd:
      move_to(s.length);
      s.insert_mode = false;
      break;
    case kEscape:
      erase_line();
      s.insert_mode = false;
      break;
    case kRight:
      if (s.index < s.length) move_to(s.index + 1);
      s.insert_mode = false;
      break;
    case kLeft:
      if (s.index > 0) move_to(s.index - 1);
      s.insert_mode = false;
      break;
    case kToggleInsert:
      s.insert_mode = !s.insert_mode;
      break;
    case kBackspace:
      if (s.index > 0) {
        move_to(s.index - 1);
        delete_at_cursor();
      }
      break;
    case kDelete:
      delete_at_cursor();
      break;
    case kWordLeft:
    case kWordRight:
    case kLineFeed:
    case kHome:
    case kClearScreen:
    case kUp:
    case kDown:
      refuse();
      break;
    case kTab:
      tab();
      break;
    default:
      enter(*code);
  }
  return false;
}

void LineEditor::enter(uint8_t code) {
  EditorState& s = state_;
  if (s.insert_mode && s.index < s.length) {
    if (s.length == EditorState::kMaxLength) return refuse();
    std::copy_backward(&s.line[s.index], &s.line[s.length], &s.line[s.length + 1]);
    s.line[s.index] = code;
    s.line[++s.length] = 0;
    draw(&s.line[s.index], s.length - s.index);
    s.end = screen_.cursor();
    move_to(s.index + 1);
  } else {
    if (s.index == EditorState::kMaxLength) return refuse();
    s.line[s.index] = code;
    draw(&code, 1);
    ++s.index;
    if (s.index > s.length) {
      s.length = s.index;
      s.line[s.length] = 0;
      s.end = screen_.cursor();
    }
  }
  // The bell's glyph is drawn like any other so the screen keeps in step with
  // the line; it rings as well.
  if (code == 7) speaker_.sound(Sound::kBell);
}

void LineEditor::tab() {
  const int spaces = 8 - screen_.cursor().column % 8;
  if (state_.length + spaces >= EditorState::kMaxLength) return refuse();
  for (int i = 0; i < spaces; ++i) enter(' ');
}

void LineEditor::delete_at_cursor() {
  EditorState& s = state_;
  if (s.index >= s.length) return;
  std::copy(&s.line[s.index + 1], &s.line[s.length + 1], &s.line[s.index]);
  --s.length;
  for (int i = s.index; i < s.length; ++i) screen_.write_at(position_of(i), s.line[i]);
  blank(s.length, s.length + 1);
  s.end = position_of(s.length);
}

void LineEditor::erase_to_end() {
  EditorState& s = state_;
  blank(s.index, s.length);
  s.length = s.index;
  s.line[s.length] = 0;
  s.end = screen_.cursor();
}

void LineEditor::erase_line() {
  EditorState& s = state_;
  blank(0, s.length);
  s.index = 0;
  s.length = 0;
  s.line[0] = 0;
  s.end = s.start;
  screen_.move_cursor(s.start);
}

void LineEditor::move_to(int index) {
  state_.index = index;
  screen_.move_cursor(position_of(index));
}

// Writes the codes from the cursor on, moving as the character writer does;
// when the text area scrolls, the remembered positions move up with the text.
void LineEditor::draw(const uint8_t* codes, int count) {
  const uint64_t scrolls = screen_.scroll_count();
  for (int i = 0; i < count; ++i) {
    screen_.write_at(screen_.cursor(), codes[i]);
    screen_.put_char(kRight);
  }
  const int moved = static_cast<int>(screen_.scroll_count() - scrolls);
  state_.start.row -= moved;
  state_.end.row -= moved;
}

void LineEditor::blank(int from, int to) {
  for (int i = from; i < to; ++i) screen_.write_at(position_of(i), ' ');
}

// Every character of the line takes one cell, so the line's cells follow on
// from the start position row by row.
Position LineEditor::position_of(int index) const {
  const int offset = state_.start.column - 1 + index;
  const int width = screen_.width();
  return {state_.start.row + offset / width, offset % width + 1};
}

void LineEditor::refuse() {
  speaker_.sound(Sound::kRefusal);
}

}  // namespace core
