#include "consoles/windows/windows_console.h"

#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "consoles/windows/beep_speaker.h"
#include "consoles/windows/colour_table.h"
#include "consoles/windows/console_cells.h"
#include "consoles/windows/console_keys.h"
#include "core/device/cp437.h"
#include "core/device/interruption.h"
#include "core/device/null_devices.h"
#include "core/screen/viewport.h"
#include "os/ctrl_events.h"
#include "os/environment.h"
#include "os/wide_text.h"

namespace consoles::windows {
namespace {

static_assert(vk::kCancel == VK_CANCEL && vk::kBack == VK_BACK && vk::kClear == VK_CLEAR &&
              vk::kTab == VK_TAB && vk::kReturn == VK_RETURN && vk::kShift == VK_SHIFT &&
              vk::kControl == VK_CONTROL && vk::kMenu == VK_MENU && vk::kPause == VK_PAUSE &&
              vk::kCapital == VK_CAPITAL && vk::kEscape == VK_ESCAPE && vk::kPrior == VK_PRIOR &&
              vk::kNext == VK_NEXT && vk::kEnd == VK_END && vk::kHome == VK_HOME &&
              vk::kLeft == VK_LEFT && vk::kUp == VK_UP && vk::kRight == VK_RIGHT &&
              vk::kDown == VK_DOWN && vk::kInsert == VK_INSERT && vk::kDelete == VK_DELETE &&
              vk::kLeftWindows == VK_LWIN && vk::kRightWindows == VK_RWIN && vk::kApps == VK_APPS &&
              vk::kNumLock == VK_NUMLOCK && vk::kScroll == VK_SCROLL &&
              vk::kNumpad0 == VK_NUMPAD0 && vk::kNumpad9 == VK_NUMPAD9);
static_assert(control::kRightAlt == RIGHT_ALT_PRESSED && control::kLeftAlt == LEFT_ALT_PRESSED &&
              control::kRightCtrl == RIGHT_CTRL_PRESSED &&
              control::kLeftCtrl == LEFT_CTRL_PRESSED && control::kShift == SHIFT_PRESSED &&
              control::kEnhanced == ENHANCED_KEY);

constexpr DWORD kUnderlineSize = 20;  // percent of the cell
constexpr DWORD kBlockSize = 100;
constexpr const wchar_t* kTitle = L"rlcalc";
constexpr const wchar_t* kClosingTitle = L"rlcalc - press a key to close this window";
constexpr const char16_t* kPressAKey = u"Press a key to close this window.";

// Ready-made drawing: what the classic console shows exactly through its
// colour table, Windows Terminal through 24-bit colours.
enum class Drawing { kCells, kTerminalText };

std::wstring console_title() {
  std::vector<wchar_t> title(1024);
  const DWORD length = GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size()));
  return std::wstring(title.data(), length);
}

// The console as it was found, and the buffer the program draws in.
struct ConsoleState {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE user_buffer = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE buffer = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  std::wstring title = console_title();
  bool alone = false;
  // Under NO_COLOR the screen is in the user's colours, the colour table
  // left as it is.
  bool coloured = true;
  WORD user_attributes = 0x07;
  Drawing drawing = Drawing::kCells;
  int width = 80;
  COORD user_window{80, 25};  // the size of the window the program found
  // Drawn in the user's own buffer: Wine's console in a Unix terminal is
  // the terminal itself, which another buffer would leave with a second copy
  // of the screen above the last rows written at the end.
  bool in_place = false;
  CONSOLE_CURSOR_INFO user_cursor{kUnderlineSize, TRUE};
  bool taken = false;

  void take();
  void give_back();
};

KeyEvent key_event(const KEY_EVENT_RECORD& record) {
  return {record.bKeyDown != FALSE, record.wVirtualKeyCode,
          static_cast<char16_t>(record.uChar.UnicodeChar), record.dwControlKeyState};
}

bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Whether the process that started this one is still a running Windows
// process. Under Wine, a program started from a Unix shell has none.
bool parent_is_running() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  const DWORD self = GetCurrentProcessId();
  std::vector<PROCESSENTRY32W> processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    processes.push_back(entry);
  CloseHandle(snapshot);
  const auto find = [&](DWORD id) {
    return std::find_if(processes.begin(), processes.end(),
                        [id](const PROCESSENTRY32W& p) { return p.th32ProcessID == id; });
  };
  const auto self_entry = find(self);
  return self_entry != processes.end() && self_entry->th32ParentProcessID != 0 &&
         find(self_entry->th32ParentProcessID) != processes.end();
}

// A console made for this process alone: no other process is attached to
// it, and it was started by a Windows process (Explorer, for a double-click)
// that is not. Under Wine a program run from a Unix shell is alone on a
// console of its own too, but has no Windows parent, and the shell is still
// there when it ends.
bool console_of_our_own() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1 && parent_is_running();
}

// The window cannot be larger than its buffer, nor the buffer smaller than
// the window: the window shrinks first. The window grows to the screen's size
// where it can and never shrinks: a larger one shows the screen centred in
// the border colour, as the terminal edition does, and the buffer is the
// window's size, so that nothing is out of view but what the cells leave
// out around the cursor.
void size_to_screen(HANDLE buffer, COORD window_size, int width, int height) {
  const COORD largest = GetLargestConsoleWindowSize(buffer);
  const auto fit = [](int have, int want, SHORT most) {
    return static_cast<SHORT>(std::max(have, std::min(want, most > 0 ? most : want)));
  };
  const SHORT columns = fit(window_size.X, width, largest.X);
  const SHORT rows = fit(window_size.Y, height, largest.Y);
  SMALL_RECT one_cell{0, 0, 0, 0};
  SetConsoleWindowInfo(buffer, TRUE, &one_cell);
  SetConsoleScreenBufferSize(buffer, COORD{columns, rows});
  SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  SetConsoleWindowInfo(buffer, TRUE, &window);
}

void ConsoleState::take() {
  GetConsoleMode(input, &input_mode);
  // Ctrl-C comes as a key; Ctrl-Break still comes as an event (in Wine's
  // window, as a key). Quick edit is off, since a selection would hold the
  // program's output back.
  SetConsoleMode(input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  if (os::environment_variable("WT_SESSION") &&
      SetConsoleMode(buffer, ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                                 DISABLE_NEWLINE_AUTO_RETURN))
    drawing = Drawing::kTerminalText;
  else if (coloured && !in_place)
    set_cga_colour_table(buffer);
  if (in_place) {
    GetConsoleCursorInfo(buffer, &user_cursor);
  } else {
    SetConsoleActiveScreenBuffer(buffer);
    size_to_screen(buffer, user_window, width, core::Screen::kRows);
  }
  // A console without a title is a terminal's (Wine's in a Unix terminal),
  // whose own title cannot be read back: it is left alone.
  if (!title.empty()) SetConsoleTitleW(kTitle);
  taken = true;
}

void ConsoleState::give_back() {
  if (!taken) return;
  taken = false;
  SetConsoleMode(input, input_mode);
  if (!title.empty()) SetConsoleTitleW(title.c_str());
  if (in_place) {
    SetConsoleCursorInfo(buffer, &user_cursor);
    SetConsoleTextAttribute(buffer, user_attributes);
  } else {
    SetConsoleActiveScreenBuffer(user_buffer);
    CloseHandle(buffer);
  }
  buffer = INVALID_HANDLE_VALUE;
}

class ConsoleKeyboard : public core::Keyboard {
 public:
  ConsoleKeyboard(ConsoleState& state, core::Interruption& interruption)
      : state_(state), interruption_(interruption) {}
  std::optional<core::Key> read_key() override;
  const core::Interruption& interruption() const { return interruption_; }
  // Set when the window changed size; the display takes it.
  bool resized = true;

 private:
  ConsoleState& state_;
  core::Interruption& interruption_;
  KeyTranslation translation_;
  std::deque<core::Key> keys_;
};

std::optional<core::Key> ConsoleKeyboard::read_key() {
  while (keys_.empty()) {
    if (interruption_.pending_termination() != 0) return std::nullopt;
    const HANDLE waits[] = {state_.input, os::windows::wake_event()};
    const DWORD woken = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) return std::nullopt;
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!ReadConsoleInputW(state_.input, records, 64, &count) || count == 0) continue;
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (records[i].EventType != KEY_EVENT) continue;
      const KEY_EVENT_RECORD& record = records[i].Event.KeyEvent;
      if (const std::optional<core::Key> key = translation_.key_for(key_event(record)))
        keys_.insert(keys_.end(), std::max<WORD>(record.wRepeatCount, 1), *key);
    }
    if (keys_.empty() && resized) return std::nullopt;
  }
  const core::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

class ConsoleDisplay : public core::Display {
 public:
  ConsoleDisplay(ConsoleState& state, ConsoleKeyboard& keyboard, BeepSpeaker* beeper,
                 const core::Screen& screen)
      : state_(state), keyboard_(keyboard), beeper_(beeper), live_screen_(screen) {}
  void refresh() override;
  // A window of the program's own stays on with the last screen: see
  // keep_until_a_key.
  void hand_back() override;
  // Shows the end's reasons below the last screen, with a line that asks
  // for a key, in a window of the program's own, follows the window's size
  // until a key is pressed, then hands the console back.
  void keep_until_a_key(std::string_view reasons);

 private:
  std::optional<COORD> fit_buffer_to_window();
  void draw(const WindowCells& view);
  void wait_for_a_key();
  void finish();
  void write_last_rows();
  void leave_last_rows();

  ConsoleState& state_;
  ConsoleKeyboard& keyboard_;
  BeepSpeaker* beeper_;
  // The session's screen, until it is handed back; then a copy of its last
  // state, which a window kept on shows after the session has ended.
  const core::Screen& live_screen_;
  std::optional<core::Screen> last_screen_;
  const core::Screen& screen() const { return last_screen_ ? *last_screen_ : live_screen_; }
  std::optional<WindowCells> shown_;
  // Shown below the last screen while a key is waited for.
  std::vector<std::u16string> last_lines_;
};

// The window's size, with the buffer made the same.
std::optional<COORD> ConsoleDisplay::fit_buffer_to_window() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(state_.buffer, &info)) return std::nullopt;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (std::exchange(keyboard_.resized, false)) shown_.reset();
  // Only a buffer that differs from the window is set anew: setting it
  // queues a resize event even when nothing changes, which would wake the
  // key wait at once, again and again.
  if (info.dwSize.X != columns || info.dwSize.Y != rows || info.srWindow.Left != 0 ||
      info.srWindow.Top != 0) {
    SetConsoleScreenBufferSize(state_.buffer,
                               COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
    SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(state_.buffer, TRUE, &window);
    shown_.reset();
  }
  return COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
}

void ConsoleDisplay::refresh() {
  if (!state_.taken) return;
  const std::optional<COORD> size = fit_buffer_to_window();
  if (!size) return;
  WindowCells view = last_lines_.empty() ? window_cells(screen(), size->X, size->Y)
                                         : window_cells(screen(), size->X, size->Y, last_lines_,
                                                        state_.user_attributes);
  if (!state_.coloured) take_away_colours(view, state_.user_attributes);
  draw(view);
}

void ConsoleDisplay::draw(const WindowCells& view) {
  if (shown_ && *shown_ == view) return;
  if (state_.drawing == Drawing::kTerminalText) {
    const std::u16string text = terminal_text(view, shown_ ? &*shown_ : nullptr);
    DWORD written;
    WriteConsoleW(state_.buffer, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    shown_ = view;
    return;
  }
  // The rows from the first changed one to the last.
  int first = 0, last = view.rows - 1;
  if (shown_ && shown_->columns == view.columns && shown_->rows == view.rows) {
    const auto row_changed = [&](int y) {
      return !std::equal(view.cells.begin() + y * view.columns,
                         view.cells.begin() + (y + 1) * view.columns,
                         shown_->cells.begin() + y * view.columns);
    };
    while (first < view.rows && !row_changed(first)) ++first;
    while (last >= first && !row_changed(last)) --last;
  }
  if (first <= last) {
    std::vector<CHAR_INFO> cells;
    for (int y = first; y <= last; ++y)
      for (int x = 0; x < view.columns; ++x) {
        CHAR_INFO cell{};
        cell.Char.UnicodeChar = static_cast<WCHAR>(view.at(x, y).glyph);
        cell.Attributes = view.at(x, y).attribute();
        cells.push_back(cell);
      }
    SMALL_RECT area{0, static_cast<SHORT>(first), static_cast<SHORT>(view.columns - 1),
                    static_cast<SHORT>(last)};
    WriteConsoleOutputW(
        state_.buffer, cells.data(),
        COORD{static_cast<SHORT>(view.columns), static_cast<SHORT>(last - first + 1)}, COORD{0, 0},
        &area);
  }
  // Cells are written without moving the cursor, so it stays in view
  // where it was until it is placed anew.
  if (view.cursor)
    SetConsoleCursorPosition(state_.buffer, COORD{static_cast<SHORT>(view.cursor->first),
                                                  static_cast<SHORT>(view.cursor->second)});
  if (!shown_ || shown_->cursor.has_value() != view.cursor.has_value() ||
      shown_->shape != view.shape) {
    const CONSOLE_CURSOR_INFO cursor{
        view.shape == core::CursorShape::kBlock ? kBlockSize : kUnderlineSize,
        view.cursor.has_value()};
    SetConsoleCursorInfo(state_.buffer, &cursor);
  }
  shown_ = view;
}

void ConsoleDisplay::wait_for_a_key() {
  SetConsoleTitleW(kClosingTitle);
  KeyTranslation translation;
  while (keyboard_.interruption().pending_termination() == 0) {
    const HANDLE waits[] = {state_.input, os::windows::wake_event()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) continue;
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputW(state_.input, &record, 1, &count)) return;
    if (count != 1) continue;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      keyboard_.resized = true;
      refresh();
    } else if (record.EventType == KEY_EVENT &&
               translation.key_for(key_event(record.Event.KeyEvent))) {
      return;
    }
  }
}

// The rows up to the cursor go to the user's buffer, where they stay, in the
// screen's colours to the end of each row, as the terminal edition leaves
// them; what follows them is in the user's colours again.
void ConsoleDisplay::write_last_rows() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(state_.user_buffer, &info)) return;
  const auto write = [&](const std::wstring& text) {
    DWORD written;
    WriteConsoleW(state_.user_buffer, text.data(), static_cast<DWORD>(text.size()), &written,
                  nullptr);
  };
  const auto attribute = [&](const core::Cell& cell) {
    return state_.coloured ? static_cast<WORD>(cell.attribute & 0x7F) : info.wAttributes;
  };
  const int rows = screen().cursor().row - (screen().cursor().column == 1 ? 1 : 0);
  for (int row = 1; row <= rows; ++row) {
    const std::span<const core::Cell> cells = screen().row(row);
    std::size_t length = cells.size();
    while (length > 0 && cells[length - 1].code == ' ') --length;
    for (std::size_t start = 0; start < length;) {
      std::size_t end = start;
      std::wstring run;
      while (end < length && attribute(cells[end]) == attribute(cells[start]))
        run += static_cast<wchar_t>(core::cp437_glyph(cells[end++].code));
      SetConsoleTextAttribute(state_.user_buffer, attribute(cells[start]));
      write(run);
      start = end;
    }
    CONSOLE_SCREEN_BUFFER_INFO now;
    if (GetConsoleScreenBufferInfo(state_.user_buffer, &now) && !cells.empty()) {
      DWORD filled;
      FillConsoleOutputAttribute(state_.user_buffer, attribute(cells.back()),
                                 static_cast<DWORD>(now.dwSize.X - now.dwCursorPosition.X),
                                 now.dwCursorPosition, &filled);
    }
    SetConsoleTextAttribute(state_.user_buffer, info.wAttributes);
    write(L"\r\n");
  }
}

void ConsoleDisplay::hand_back() {
  if (!state_.taken) return;
  if (beeper_ != nullptr) beeper_->stop();
  refresh();
  last_screen_.emplace(live_screen_);
  if (!state_.alone) finish();
}

void ConsoleDisplay::keep_until_a_key(std::string_view reasons) {
  if (!state_.taken || !state_.alone) return;
  for (std::size_t start = 0; start < reasons.size();) {
    const std::size_t end = std::min(reasons.find('\n', start), reasons.size());
    const std::wstring line = os::windows::wide(reasons.substr(start, end - start));
    last_lines_.emplace_back(line.begin(), line.end());
    start = end + 1;
  }
  if (!last_lines_.empty()) {
    last_lines_.emplace_back(kPressAKey);
    // The window grows by the lines where it can.
    if (const std::optional<COORD> size = fit_buffer_to_window())
      size_to_screen(state_.buffer, *size, state_.width,
                     core::Screen::kRows + static_cast<int>(last_lines_.size()));
  }
  // A key typed before the last screen showed (or the key of the break that
  // ended the run) is not the one asked for; the window's size is read anew.
  FlushConsoleInputBuffer(state_.input);
  keyboard_.resized = true;
  refresh();
  wait_for_a_key();
  finish();
}

void ConsoleDisplay::finish() {
  if (state_.in_place) leave_last_rows();
  state_.give_back();
  if (!state_.in_place) write_last_rows();
}

// The screen drawn in place is left as the terminal edition leaves it: the
// rows up to the cursor's at the window's top left, without the border.
void ConsoleDisplay::leave_last_rows() {
  const std::optional<COORD> size = fit_buffer_to_window();
  if (!size) return;
  WindowCells view = left_cells(screen(), size->X, size->Y, state_.user_attributes);
  if (!state_.coloured) take_away_colours(view, state_.user_attributes);
  draw(view);
}

// While the program waits for a print job, a Ctrl-C typed then is a key
// in the console's input: it is taken from there and posted as a break,
// with the keys typed before it, which the break makes moot.
void take_ctrl_c_from(HANDLE input, core::Interruption& interruption) {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!PeekConsoleInputW(input, records, 64, &count)) return;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;
    if (KeyTranslation().key_for(key_event(records[i].Event.KeyEvent)) !=
        core::Key::character(core::kBreak))
      continue;
    ReadConsoleInputW(input, records, i + 1, &count);
    interruption.post_break();
    return;
  }
}

}  // namespace

// A Ctrl-C typed while the console's input is read is a key: while the
// program waits for the printer, it is looked for in the input.
class ConsoleInterruption : public core::Interruption {
 public:
  explicit ConsoleInterruption(const ConsoleState& state) : state_(state) {}

 protected:
  void look_for_break() override { take_ctrl_c_from(state_.input, *this); }

 private:
  const ConsoleState& state_;
};

// What the console owns while it lives.
struct WindowsConsole::Parts {
  ConsoleState state;
  ConsoleInterruption interruption{state};
  ConsoleKeyboard keyboard{state, interruption};
  std::optional<BeepSpeaker> beeper;
  core::SilentSpeaker silent;
  std::optional<ConsoleDisplay> display;
};

std::unique_ptr<WindowsConsole> WindowsConsole::open(bool quiet) {
  auto parts = std::make_unique<Parts>();
  ConsoleState& state = parts->state;
  state.in_place = state.title.empty() && under_wine();
  state.buffer = state.in_place
                     ? state.user_buffer
                     : CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                 CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (state.buffer == INVALID_HANDLE_VALUE) return nullptr;
  state.alone = console_of_our_own();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(state.user_buffer, &info)) {
    state.user_window = {static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                         static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    state.user_attributes = info.wAttributes;
  }
  state.coloured = os::environment_variable("NO_COLOR").value_or("").empty();
  const COORD largest = GetLargestConsoleWindowSize(state.buffer);
  if (state.user_window.X < 80 && largest.X < 80) state.width = 40;
  os::windows::install_ctrl_handler(parts->interruption);
  if (!quiet) parts->beeper.emplace();
  state.take();
  return std::unique_ptr<WindowsConsole>(new WindowsConsole(std::move(parts)));
}

WindowsConsole::WindowsConsole(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

WindowsConsole::~WindowsConsole() {
  os::windows::forget_interruption();
  if (parts_->beeper) parts_->beeper->stop();
  parts_->state.give_back();
}

core::Keyboard& WindowsConsole::keyboard() {
  return parts_->keyboard;
}

core::Interruption& WindowsConsole::interruption() {
  return parts_->interruption;
}

core::Speaker& WindowsConsole::speaker() {
  if (parts_->beeper) return *parts_->beeper;
  return parts_->silent;
}

int WindowsConsole::screen_width() const {
  return parts_->state.width;
}

void WindowsConsole::show_reasons(std::string_view reasons) {
  if (parts_->display) parts_->display->keep_until_a_key(reasons);
}

core::Display& WindowsConsole::attach(core::Screen& screen) {
  parts_->display.emplace(parts_->state, parts_->keyboard,
                          parts_->beeper ? &*parts_->beeper : nullptr, screen);
  parts_->display->refresh();
  return *parts_->display;
}

namespace {

bool is_console(DWORD which) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

std::unique_ptr<core::Console> open_console(bool quiet, std::string& trouble) {
  if (!is_console(STD_INPUT_HANDLE) || !is_console(STD_OUTPUT_HANDLE)) return nullptr;
  if (auto console = WindowsConsole::open(quiet)) return console;
  trouble = "cannot take over this console";
  return nullptr;
}

}  // namespace consoles::windows
