#include "consoles/terminal/signals.h"

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include "consoles/terminal/console_tones.h"
#include "os/ending_signals.h"

namespace consoles::terminal {
namespace {

using os::posix::kCrashSignals;

// Besides the signals that end the program. The stop signals are held back
// with the others, so that the terminal is handed back before the program
// stops, also when the shell has taken it already (a stop of the whole job).
constexpr std::array kTerminalSignals = {SIGINT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

struct Bytes {
  char data[512];
  std::size_t size = 0;
  void set(std::string_view bytes) {
    size = std::min(bytes.size(), sizeof data);
    std::memcpy(data, bytes.data(), size);
  }
  std::string_view view() const { return {data, size}; }
};

termios stdin_modes, stdout_modes;
bool stdin_saved = false, stdout_saved = false;
Bytes rescue_sequence, cursor_reset_sequence;
volatile std::sig_atomic_t taken = 0, shape_changed = 0, console_speaker = 0;
volatile std::sig_atomic_t interrupted = 0, resized = 0, continued = 0, suspend = 0;

// A handler has no way to the console but this: the console's interruption,
// set while the handlers are installed.
std::atomic<core::Interruption*> signalled{nullptr};
static_assert(std::atomic<core::Interruption*>::is_always_lock_free);

std::vector<std::pair<int, struct sigaction>> old_actions;
stack_t old_stack;
alignas(16) char crash_stack[64 * 1024];

// Async-signal-safe: writes, the tone ioctl and tcsetattr only.
void rescue() {
  if (!taken) return;
  taken = 0;
  if (console_speaker) silence_tone(STDOUT_FILENO);
  if (shape_changed) write_terminal(cursor_reset_sequence.view());
  write_terminal(rescue_sequence.view());
  restore_modes();
}

void on_signal(int sig) {
  const int saved_errno = errno;
  switch (sig) {
    case SIGINT:
      if (core::Interruption* interruption = signalled.load()) interruption->post_break();
      interrupted = 1;
      break;
    case SIGWINCH:
      resized = 1;
      break;
    case SIGCONT:
      continued = 1;
      break;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      suspend = sig;
      break;
    default:  // a signal that ends the program: the dialogue ends at the next key wait
      if (core::Interruption* interruption = signalled.load()) interruption->post_termination(sig);
  }
  errno = saved_errno;
}

void on_crash(int sig) {
  rescue();
  raise(sig);  // the default action, since the handler was reset
}

bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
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

void set_handler(int sig, void (*handler)(int), int flags, struct sigaction* old) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, old);
}

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction old = {};
  set_handler(sig, handler, flags, &old);
  old_actions.emplace_back(sig, old);
}

}  // namespace

void save_modes() {
  stdin_saved = tcgetattr(STDIN_FILENO, &stdin_modes) == 0;
  stdout_saved = tcgetattr(STDOUT_FILENO, &stdout_modes) == 0;
}

void restore_modes() {
  if (stdin_saved) tcsetattr(STDIN_FILENO, TCSADRAIN, &stdin_modes);
  if (stdout_saved) tcsetattr(STDOUT_FILENO, TCSADRAIN, &stdout_modes);
}

void set_rescue_sequence(std::string_view bytes) {
  rescue_sequence.set(bytes);
}
void set_cursor_reset_sequence(std::string_view bytes) {
  cursor_reset_sequence.set(bytes);
}
void set_taken(bool value) {
  taken = value;
}
void set_cursor_shape_changed(bool changed) {
  shape_changed = changed;
}
bool cursor_shape_changed() {
  return shape_changed;
}
void set_console_speaker(bool console) {
  console_speaker = console;
}

void write_terminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void install_signal_handlers(core::Interruption& interruption) {
  signalled.store(&interruption);
  old_actions.clear();
  // A break must end a wait for input, so SIGINT does not restart calls.
  for (int sig : kTerminalSignals) install(sig, on_signal, sig == SIGINT ? 0 : SA_RESTART);
  for (int sig : os::posix::ending_signals())
    if (!os::posix::ignored_at_start(sig)) install(sig, on_signal, SA_RESTART);
  stack_t stack = {};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  sigaltstack(&stack, &old_stack);
  for (int sig : kCrashSignals) install(sig, on_crash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
}

void restore_signal_handlers() {
  for (const auto& [sig, action] : old_actions) sigaction(sig, &action, nullptr);
  old_actions.clear();
  sigaltstack(&old_stack, nullptr);
  signalled.store(nullptr);
}

bool take_interrupted() {
  return take(interrupted);
}
bool take_resized() {
  return take(resized);
}
bool take_continued() {
  return take(continued);
}
int take_suspend() {
  const int signal = suspend;
  suspend = 0;
  return signal;
}

void stop_process(int signal) {
  struct sigaction ours;
  set_handler(signal, SIG_DFL, 0, &ours);
  sigset_t stop, old;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  pthread_sigmask(SIG_UNBLOCK, &stop, &old);
  raise(signal);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  sigaction(signal, &ours, nullptr);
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
