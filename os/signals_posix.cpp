#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "os/signals.h"

namespace os::posix {
namespace {

// A handler has no way to the console but this: the console's interruption,
// set while its handlers are installed.
std::atomic<core::Interruption*> signalled{nullptr};
static_assert(std::atomic<core::Interruption*>::is_always_lock_free);

volatile std::sig_atomic_t interrupted = 0, resized = 0, continued = 0, stop_signal = 0;
// Counts every SIGCONT, so that a wait can tell a stop that happened from
// one that was discarded.
volatile std::sig_atomic_t continues = 0;

// The modes of stdin and stdout as found.
termios found_modes[2];
volatile std::sig_atomic_t found_saved[2] = {0, 0};

// The modes kept over stops (keep_modes): whether they are kept, how they
// differ from those found, and whether they are on the terminal now.
volatile std::sig_atomic_t keeping = 0, echo_off = 0, drop_unread = 0, modes_set = 0;

struct Bytes {
  char data[512];
  volatile std::sig_atomic_t size = 0;
};
Bytes crash_bytes;
void (*volatile crash_call)(int) = nullptr;

alignas(16) char crash_stack[64 * 1024];

bool ignored_at_start(int signal) {
  struct sigaction current;
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n <= 0) return;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// SIGTTOU is held back meanwhile: a call that finds the process in the
// background goes through instead of stopping it.
class TtouHeld {
 public:
  TtouHeld() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &outside_);
  }
  ~TtouHeld() { pthread_sigmask(SIG_SETMASK, &outside_, nullptr); }
  TtouHeld(const TtouHeld&) = delete;
  TtouHeld& operator=(const TtouHeld&) = delete;

 private:
  sigset_t outside_;
};

// Also in the background: the shell may have taken the terminal before the
// program could hand it back (a stop of the whole job).
void put_back_modes() {
  const TtouHeld held;
  if (drop_unread && found_saved[0]) tcflush(STDIN_FILENO, TCIFLUSH);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO})
    if (found_saved[fd]) tcsetattr(fd, TCSADRAIN, &found_modes[fd]);
  modes_set = 0;
}

// The running modes of keep_modes, over the modes found; over the shell's
// when these were put back at a stop, since those are then the ones to
// hand back.
void set_running_modes() {
  if (!keeping || !in_foreground(STDIN_FILENO)) return;
  const TtouHeld held;
  if (!modes_set) found_saved[0] = tcgetattr(STDIN_FILENO, &found_modes[0]) == 0;
  if (!found_saved[0]) return;
  termios running = found_modes[0];
  running.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  running.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  if (echo_off) running.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
  if (tcsetattr(STDIN_FILENO, TCSANOW, &running) == 0) modes_set = 1;
}

// The handlers.

void on_break(int) {
  if (core::Interruption* interruption = signalled.load()) interruption->post_break();
  interrupted = 1;
}

void on_ending(int signal) {
  if (core::Interruption* interruption = signalled.load()) interruption->post_termination(signal);
}

void on_flag(int signal) {
  switch (signal) {
    case SIGWINCH:
      resized = 1;
      break;
    case SIGCONT:
      continued = 1;
      continues = continues + 1;
      break;
    default:  // a stop signal
      stop_signal = signal;
  }
}

void on_kept_stop(int signal) {
  const int saved_errno = errno;
  if (modes_set) put_back_modes();
  stop_process(signal);
  set_running_modes();
  errno = saved_errno;
}

// Continued after a stop that could not be caught (SIGSTOP).
void on_kept_continue(int) {
  const int saved_errno = errno;
  continues = continues + 1;
  set_running_modes();
  errno = saved_errno;
}

void on_crash(int signal) {
  if (void (*call)(int) = crash_call) call(STDOUT_FILENO);
  write_all(STDOUT_FILENO, crash_bytes.data, static_cast<std::size_t>(crash_bytes.size));
  if (!keeping || modes_set) put_back_modes();
  raise(signal);  // the default action, since the handler was reset
}

}  // namespace

std::span<const int> ending_signals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = {SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2,
                             SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU};
#ifdef SIGPOLL
    list.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
    list.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    list.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) list.push_back(sig);
#endif
    return list;
  }();
  return signals;
}

void add_ending_signals(sigset_t& set) {
  for (int sig : ending_signals()) sigaddset(&set, sig);
}

bool in_foreground(int fd) {
  const pid_t group = tcgetpgrp(fd);  // 0: the terminal has no foreground group
  return group <= 0 || group == getpgrp();
}

void stop_process(int signal) {
  struct sigaction own, default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, &own);
  sigset_t stop, outside;
  sigemptyset(&stop);
  sigaddset(&stop, signal);
  pthread_sigmask(SIG_UNBLOCK, &stop, &outside);
  raise(signal);
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  sigaction(signal, &own, nullptr);
}

bool wait_for_foreground(int fd, const core::Interruption& interruption) {
  // The ends and a continue are taken while stopped.
  sigset_t taken, outside;
  sigemptyset(&taken);
  for (int signal : {SIGINT, SIGCONT, SIGTTOU}) sigaddset(&taken, signal);
  add_ending_signals(taken);
  pthread_sigmask(SIG_UNBLOCK, &taken, &outside);
  struct sigaction own, default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGTTOU, &default_action, &own);
  bool foreground;
  while (!(foreground = in_foreground(fd)) && interruption.pending_termination() == 0) {
    const std::sig_atomic_t before = continues;
    kill(0, SIGTTOU);
    if (continues == before) break;
  }
  sigaction(SIGTTOU, &own, nullptr);
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  return foreground && interruption.pending_termination() == 0;
}

void save_terminal_modes() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO})
    found_saved[fd] = tcgetattr(fd, &found_modes[fd]) == 0;
}

void put_back_terminal_modes() {
  put_back_modes();
}

void set_crash_rescue(std::string_view bytes, void (*call)(int fd)) {
  crash_bytes.size = 0;
  const std::size_t size = std::min(bytes.size(), sizeof crash_bytes.data);
  std::copy_n(bytes.data(), size, crash_bytes.data);
  crash_bytes.size = static_cast<std::sig_atomic_t>(size);
  crash_call = call;
}

namespace {
bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}
}  // namespace

bool take_interrupted() {
  return take(interrupted);
}
bool take_resized() {
  return take(resized);
}
bool take_continued() {
  return take(continued);
}
int take_stop() {
  const int signal = stop_signal;
  stop_signal = 0;
  return signal;
}

ConsoleSignals::ConsoleSignals(core::Interruption& interruption, bool restart) {
  signalled.store(&interruption);
  for (volatile std::sig_atomic_t* flag : {&interrupted, &resized, &continued, &stop_signal})
    *flag = 0;
  sigset_t ends;
  sigemptyset(&ends);
  sigaddset(&ends, SIGINT);
  add_ending_signals(ends);
  if (!ignored_at_start(SIGINT)) install(SIGINT, on_break, 0, ends);
  for (int signal : ending_signals())
    if (!ignored_at_start(signal)) install(signal, on_ending, restart ? SA_RESTART : 0, ends);
  // A crash of an overflowing stack still finds room to rescue the terminal.
  stack_t stack = {};
  stack.ss_sp = crash_stack;
  stack.ss_size = sizeof crash_stack;
  sigaltstack(&stack, &found_stack_);
  sigset_t none;
  sigemptyset(&none);
  for (int signal : kCrashSignals)
    install(signal, on_crash, SA_RESETHAND | SA_NODEFER | SA_ONSTACK, none);
}

ConsoleSignals::~ConsoleSignals() {
  if (keeping && modes_set) put_back_modes();
  for (auto it = found_.rbegin(); it != found_.rend(); ++it)
    sigaction(it->first, &it->second, nullptr);
  sigaltstack(&found_stack_, nullptr);
  for (volatile std::sig_atomic_t* flag :
       {&keeping, &echo_off, &drop_unread, &modes_set, &found_saved[0], &found_saved[1]})
    *flag = 0;
  set_crash_rescue({});
  signalled.store(nullptr);
}

bool ConsoleSignals::keep_modes(bool echo, bool drop) {
  if (!isatty(STDIN_FILENO)) return false;
  save_terminal_modes();
  echo_off = echo;
  drop_unread = drop;
  keeping = 1;
  sigset_t none;
  sigemptyset(&none);
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) install(signal, on_kept_stop, SA_RESTART, none);
  install(SIGCONT, on_kept_continue, SA_RESTART, none);
  set_running_modes();
  return true;
}

void ConsoleSignals::flag_job_signals() {
  sigset_t none;
  sigemptyset(&none);
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH})
    install(signal, on_flag, SA_RESTART, none);
}

void ConsoleSignals::install(int signal, void (*handler)(int), int flags, const sigset_t& mask) {
  struct sigaction action = {}, found = {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = mask;
  if (sigaction(signal, &action, &found) == 0) found_.emplace_back(signal, found);
}

}  // namespace os::posix
