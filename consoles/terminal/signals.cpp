#include "consoles/terminal/signals.h"

#include <sys/select.h>
#include <unistd.h>

#include <array>
#include <string>

#include "consoles/terminal/console_tones.h"
#include "os/signals.h"

namespace consoles::terminal {
namespace {

// Besides the signals that end the program. The stop signals are held back
// with the others, so that the terminal is handed back before the program
// stops, also when the shell has taken it already (a stop of the whole job).
constexpr std::array kTerminalSignals = {SIGINT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

std::string rescue_sequence, cursor_reset_sequence;
bool speaker_on_console = false, taken = false, shape_changed = false;

void update_crash_rescue() {
  if (!taken) {
    os::posix::set_crash_rescue({});
    return;
  }
  os::posix::set_crash_rescue((shape_changed ? cursor_reset_sequence : "") + rescue_sequence,
                              speaker_on_console ? silence_tone : nullptr);
}

const sigset_t& terminal_signal_set() {
  static const sigset_t set = [] {
    sigset_t signals;
    sigemptyset(&signals);
    for (int sig : kTerminalSignals) sigaddset(&signals, sig);
    os::posix::add_ending_signals(signals);
    return signals;
  }();
  return set;
}

}  // namespace

void set_rescue_sequences(std::string_view rescue, std::string_view cursor_reset,
                          bool console_speaker) {
  rescue_sequence = rescue;
  cursor_reset_sequence = cursor_reset;
  speaker_on_console = console_speaker;
  update_crash_rescue();
}
void set_taken(bool value) {
  taken = value;
  update_crash_rescue();
}
void set_cursor_shape_changed(bool changed) {
  shape_changed = changed;
  update_crash_rescue();
}
bool cursor_shape_changed() {
  return shape_changed;
}

void write_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

SignalBlock::SignalBlock() {
  pthread_sigmask(SIG_BLOCK, &terminal_signal_set(), &outside_);
}

SignalBlock::~SignalBlock() {
  pthread_sigmask(SIG_SETMASK, &outside_, nullptr);
}

// pselect is on every POSIX system, ppoll is not; poll then tells a hang-up
// from input.
int SignalBlock::wait(pollfd& fd) const {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd.fd, &readable);
  const int ready = pselect(fd.fd + 1, &readable, nullptr, nullptr, nullptr, &outside_);
  if (ready <= 0) return ready;
  return poll(&fd, 1, 0);
}

}  // namespace consoles::terminal
