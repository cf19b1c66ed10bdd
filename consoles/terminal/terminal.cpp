#include "consoles/terminal/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "consoles/terminal/console_tones.h"
#include "consoles/terminal/curses_keys.h"
#include "consoles/terminal/palette.h"
#include "consoles/terminal/renderer.h"
#include "consoles/terminal/signals.h"
#include "consoles/terminal/speaker.h"
#include "consoles/terminal/terminfo.h"
#include "core/device/interruption.h"
#include "core/keys/key_sequences.h"
#include "os/environment.h"
#include "os/signals.h"

namespace consoles::terminal {
namespace {

constexpr int kEscapeDelayMs = 50;

bool has_capability(const char* string) {
  return string != nullptr && string != reinterpret_cast<const char*>(-1);
}

ColourMode colour_mode() {
  if (!os::environment_variable("NO_COLOR").value_or("").empty() || !has_colors())
    return ColourMode::kNone;
  start_color();
  if (COLORS >= 256) return ColourMode::kXterm256;
  if (COLORS >= 16) return ColourMode::kAnsi16;
  if (COLORS >= 8) return ColourMode::kAnsi8;
  return ColourMode::kNone;
}

int unused_key_code() {
  int code = KEY_MAX + 1;
  while (char* bound = keybound(code, 0)) {
    std::free(bound);
    ++code;
  }
  return code;
}

// The code ncurses reports for a key sent as `sequence`, binding it to
// `code` (a new one when 0) if nothing has it yet.
int bind_key(const char* sequence, int code) {
  const int found = key_defined(sequence);
  if (found != 0) return found;
  if (code == 0) code = unused_key_code();
  define_key(sequence, code);
  return code;
}

// The Ctrl-modified keys by their terminfo names, else as xterm sends them.
int ctrl_key(const char* name, core::SequenceKey key) {
  const char* sequence = tigetstr(name);
  const std::string xterm_sequence = core::modified_sequence(key, core::kXtermCtrl);
  const int code = bind_key(has_capability(sequence) ? sequence : xterm_sequence.c_str(), 0);
  return code > 0 ? code : 0;
}

// The table's sequences, which terminals often send besides what their
// terminfo entry says.
CtrlKeyCodes bind_keys() {
  for (const core::KeySequence& sequence : core::kKeySequences)
    bind_key(std::string(sequence.bytes).c_str(), curses_code(sequence.key));
  return {ctrl_key("kLFT5", core::SequenceKey::kLeft), ctrl_key("kRIT5", core::SequenceKey::kRight),
          ctrl_key("kHOM5", core::SequenceKey::kHome), ctrl_key("kEND5", core::SequenceKey::kEnd),
          ctrl_key("kNXT5", core::SequenceKey::kPgDn)};
}

TerminalSpeaker::Kind speaker_kind(bool quiet, bool linux_console) {
  using Kind = TerminalSpeaker::Kind;
  if (quiet) return Kind::kSilent;
  if (linux_console && can_play_tones(STDOUT_FILENO)) return Kind::kConsoleTones;
  return Kind::kBell;
}

CursorShapeSequences cursor_shapes(bool linux_console) {
  // The Linux console has its own sequence, also when reached from afar; others
  // take DECSCUSR (steady shapes).
  if (linux_console || std::string_view(termname()).starts_with("linux"))
    return {"\033[?2c", "\033[?4c", "\033[?0c"};
  return {"\033[4 q", "\033[2 q", "\033[0 q"};
}

// The terminal while it is taken over: ncurses, what was found at start-up,
// and whether it is ours at the moment. Freed, it gives the terminal back if
// nothing else has.
struct TerminalState {
  TerminalState(SCREEN* screen, core::Interruption& interruption, bool quiet, bool utf8)
      : curses(screen),
        interruption(interruption),
        utf8(utf8),
        linux_console(is_virtual_console(STDOUT_FILENO)),
        mode(colour_mode()),
        width(COLS < 80 ? 40 : 80),
        shapes(cursor_shapes(linux_console)),
        alternate_screen(has_capability(tigetstr("smcup"))),
        speaker(speaker_kind(quiet, linux_console), STDOUT_FILENO) {}
  ~TerminalState();
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  void leave();
  // Hands the terminal to the shell, stops for the stop signal, and takes it
  // again once continued in the foreground.
  void suspend(int signal);
  // Continued in the background, where the terminal is the shell's: waits,
  // stopped, for a fg. False when a termination came first; the terminal is
  // then given up untouched.
  bool wait_for_foreground();

  SCREEN* curses;
  core::Interruption& interruption;
  bool utf8;
  bool linux_console;
  ColourMode mode;
  int width;
  CursorShapeSequences shapes;
  bool alternate_screen;
  TerminalSpeaker speaker;
  bool taken = true;
  bool redraw = false;  // every cell, once the terminal is taken again
};

// Keys from the terminal. It draws nothing: a wait that a signal cuts short
// returns, and the console refreshes the display before waiting again.
class TerminalKeyboard : public core::Keyboard {
 public:
  TerminalKeyboard(TerminalState& state, core::Interruption& interruption)
      : state_(state), interruption_(interruption), ctrl_(bind_keys()) {}
  std::optional<core::Key> read_key() override;
  // Keys typed while the program waits for the printer are kept for the next
  // key wait, but a Ctrl-C among them is a break at once.
  void look_for_break();
  // The terminal is in raw mode, its Ctrl-C a key: not while it is handed
  // back for a stop.
  bool reads_ctrl_c_as_key() const { return state_.taken; }

 private:
  std::optional<CursesInput> next_input();
  std::optional<core::Key> decode(CursesInput input);

  TerminalState& state_;
  core::Interruption& interruption_;
  CtrlKeyCodes ctrl_;
  std::deque<CursesInput> held_;  // fetched after an Esc, not part of its key
  bool input_ended_ = false;
};

class TerminalDisplay : public core::Display {
 public:
  TerminalDisplay(TerminalState& state, const core::Screen& screen)
      : state_(state), renderer_(screen, state.mode, state.utf8, state.shapes) {}
  void refresh() override;
  // A print job is waited for next, and its command may write to the
  // terminal (/dev/tty): the next refresh draws every cell.
  void flush() override { state_.redraw = true; }
  void hand_back() override;

 private:
  TerminalState& state_;
  Renderer renderer_;
};

TerminalState::~TerminalState() {
  {
    const SignalBlock block;
    if (taken) {
      speaker.stop();
      leave();
    }
  }
  delscreen(curses);
}

// Also when the shell has taken the terminal already (a stop of the whole
// job, which the shell may see before the program has handed it over): the
// terminal's modes are the program's until it does.
void TerminalState::leave() {
  endwin();
  os::posix::put_back_terminal_modes();
  if (cursor_shape_changed()) {
    write_terminal(shapes.reset);
    set_cursor_shape_changed(false);
  }
  set_taken(false);
  taken = false;
}

void TerminalState::suspend(int signal) {
  leave();
  os::posix::stop_process(signal);
  if (!wait_for_foreground()) return;
  // The modes the shell left are the ones to hand back from now on.
  os::posix::save_terminal_modes();
  taken = true;
  set_taken(true);
  redraw = true;
}

bool TerminalState::wait_for_foreground() {
  // An orphaned process group, which nothing can bring to the foreground,
  // goes on where it is.
  if (os::posix::wait_for_foreground(STDOUT_FILENO, interruption) ||
      interruption.pending_termination() == 0)
    return true;
  set_taken(false);
  taken = false;
  return false;
}

std::optional<core::Key> TerminalKeyboard::read_key() {
  const SignalBlock block;
  for (;;) {
    if (interruption_.pending_termination() != 0) return std::nullopt;
    if (const int stop = os::posix::take_stop()) {
      state_.suspend(stop);
      return std::nullopt;
    }
    if (os::posix::take_interrupted()) return std::nullopt;
    if (const std::optional<CursesInput> input = next_input()) {
      if (const std::optional<core::Key> key = decode(*input)) return key;
      continue;
    }
    if (input_ended_) return kEndOfInput;
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    const int ready = block.wait(fd);
    if (ready < 0 && errno == EINTR) return std::nullopt;
    if (ready < 0 || (fd.revents & (POLLHUP | POLLERR | POLLNVAL))) input_ended_ = true;
  }
}

void TerminalKeyboard::look_for_break() {
  const SignalBlock block;
  if (!state_.taken) return;
  wint_t value;
  for (int status; (status = wget_wch(stdscr, &value)) != ERR;) {
    const CursesInput input{status == KEY_CODE_YES, value};
    if (!input.key_code && input.value == core::kBreak) {
      interruption_.post_break();
      return;
    }
    held_.push_back(input);
  }
}

std::optional<CursesInput> TerminalKeyboard::next_input() {
  if (!held_.empty()) {
    const CursesInput input = held_.front();
    held_.pop_front();
    return input;
  }
  wint_t value;
  const int status = wget_wch(stdscr, &value);
  if (status == ERR) return std::nullopt;
  return CursesInput{status == KEY_CODE_YES, value};
}

std::optional<core::Key> TerminalKeyboard::decode(CursesInput input) {
  if (input.key_code || input.value != core::kEscape) return key_for(input, ctrl_);
  const EscapeKey escape = escape_key([this] { return next_input(); });
  held_.insert(held_.begin(), escape.held.begin(), escape.held.end());
  return escape.key;
}

void TerminalDisplay::refresh() {
  const SignalBlock block;
  if (!state_.taken) return;
  bool full = std::exchange(state_.redraw, false);
  if (os::posix::take_resized()) {
    winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resize_term(size.ws_row, size.ws_col);
    full = true;
  }
  if (os::posix::take_continued()) {
    // Stopped without warning (SIGSTOP): whatever ran meanwhile may have
    // changed the modes.
    if (!state_.wait_for_foreground()) return;
    reset_prog_mode();
    full = true;
  }
  if (full) renderer_.forget_cursor_shape();
  renderer_.draw(full);
}

void TerminalDisplay::hand_back() {
  const SignalBlock block;
  if (!state_.taken) return;
  state_.speaker.stop();
  // Without an alternate screen, what the terminal shows at the end stays.
  if (!state_.alternate_screen) renderer_.draw(std::exchange(state_.redraw, false));
  state_.leave();
  // The rows up to the cursor; the ends leave it at the start of a new row.
  const core::Screen& screen = renderer_.screen();
  const int rows = screen.cursor().row - (screen.cursor().column == 1 ? 1 : 0);
  if (state_.alternate_screen) {
    write_terminal(screen_rows_text(screen, rows, COLS, state_.mode, state_.utf8));
    return;
  }
  // The shell goes on below the rows.
  write_terminal(cursor_move(std::min(renderer_.top() + rows, LINES - 1), 0));
}

}  // namespace

// In raw mode a Ctrl-C is a key: while the program waits for the printer, the
// keyboard looks for one among the keys typed meanwhile.
class TerminalInterruption : public core::Interruption {
 public:
  TerminalKeyboard* keyboard = nullptr;  // once the terminal is taken over

  int key_descriptor() const override {
    return keyboard != nullptr && keyboard->reads_ctrl_c_as_key() ? STDIN_FILENO : -1;
  }

 protected:
  void look_for_break() override {
    if (keyboard != nullptr) keyboard->look_for_break();
  }
};

// What the console owns while it lives.
struct TerminalConsole::Parts {
  Parts(std::unique_ptr<TerminalInterruption> posted,
        std::unique_ptr<os::posix::ConsoleSignals> handlers, SCREEN* curses, bool quiet, bool utf8)
      : interruption(std::move(posted)),
        signals(std::move(handlers)),
        state(curses, *interruption, quiet, utf8),
        keyboard(state, *interruption) {
    interruption->keyboard = &keyboard;
  }
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  // The signal handlers post to it until the state has handed the terminal
  // back; then the handlers found are put back.
  std::unique_ptr<TerminalInterruption> interruption;
  std::unique_ptr<os::posix::ConsoleSignals> signals;
  TerminalState state;
  TerminalKeyboard keyboard;
  std::optional<TerminalDisplay> display;
};

std::unique_ptr<TerminalConsole> TerminalConsole::open(bool quiet) {
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  auto interruption = std::make_unique<TerminalInterruption>();
  // Ours before ncurses starts, so that it leaves the signals to us.
  auto signals = std::make_unique<os::posix::ConsoleSignals>(*interruption, true);
  signals->flag_job_signals();
  // Started in the background, it waits for a fg before it touches the
  // terminal. Ended meanwhile, it has nothing to hand back: it dies of the
  // signal, as it would have before it took the signal over.
  if (!os::posix::wait_for_foreground(STDOUT_FILENO, *interruption)) {
    if (const int signal = interruption->pending_termination()) {
      signals.reset();
      raise(signal);
      std::_Exit(128 + signal);
    }
  }
  os::posix::save_terminal_modes();
  use_tioctl(TRUE);
  SCREEN* curses = can_place_cursor() ? newterm(nullptr, stdout, stdin) : nullptr;
  if (curses == nullptr) return nullptr;
  raw();
  nonl();
  noecho();
  meta(stdscr, TRUE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);
  auto parts =
      std::make_unique<Parts>(std::move(interruption), std::move(signals), curses, quiet, utf8);
  set_rescue_sequences(
      capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup"),
      parts->state.shapes.reset,
      parts->state.speaker.kind() == TerminalSpeaker::Kind::kConsoleTones);
  set_taken(true);
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(parts)));
}

TerminalConsole::TerminalConsole(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
TerminalConsole::~TerminalConsole() = default;

int TerminalConsole::screen_width() const {
  return parts_->state.width;
}
core::Speaker& TerminalConsole::speaker() {
  return parts_->state.speaker;
}
core::Keyboard& TerminalConsole::keyboard() {
  return parts_->keyboard;
}
core::Interruption& TerminalConsole::interruption() {
  return *parts_->interruption;
}

core::Display& TerminalConsole::attach(core::Screen& screen) {
  parts_->display.emplace(parts_->state, screen);
  parts_->display->refresh();
  return *parts_->display;
}

std::unique_ptr<core::Console> open_console(bool quiet, std::string& trouble) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  if (auto terminal = TerminalConsole::open(quiet)) return terminal;
  trouble =
      "cannot drive this terminal (TERM=" + os::environment_variable("TERM").value_or("") + ")";
  return nullptr;
}

}  // namespace consoles::terminal
