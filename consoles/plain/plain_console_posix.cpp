#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "consoles/plain/plain_console.h"
#include "os/ending_signals.h"

namespace consoles::plain {
namespace {

// The modes of a terminal on standard input as found, and as the program
// runs with them: no suspend character, and the echo off where the
// transcript shows the answers.
termios typing_modes, running_modes;
volatile std::sig_atomic_t modes_changed = 0, echo_turned_off = 0;
// A handler has no way to the console but this: the console's interruption,
// set while the console lives.
std::atomic<core::Interruption*> signalled{nullptr};
static_assert(std::atomic<core::Interruption*>::is_always_lock_free);

void set_modes(const termios& modes) {
  if (modes_changed) tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// What was typed and never shown stays unread, not left for the shell.
void hand_back_modes() {
  if (echo_turned_off) tcflush(STDIN_FILENO, TCIFLUSH);
  set_modes(typing_modes);
}

void on_interrupt(int) {
  if (core::Interruption* interruption = signalled.load()) interruption->post_break();
}
void on_termination(int signal) {
  if (core::Interruption* interruption = signalled.load()) interruption->post_termination(signal);
}
void on_crash(int signal) {
  hand_back_modes();
  raise(signal);  // the default action, since the handler was reset
}
// The shell gets its terminal back as it was while the program is stopped.
void on_stop(int) {
  set_modes(typing_modes);
  raise(SIGSTOP);
}
void on_continue(int) {
  set_modes(running_modes);
}

void set_handler(int signal, void (*handler)(int), int flags) {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// The signals of a break and an end must cut a blocked read short, so no
// SA_RESTART.
void install_signal_handlers(core::Interruption& interruption) {
  signalled.store(&interruption);
  set_handler(SIGINT, on_interrupt, 0);
  for (int signal : os::posix::ending_signals())
    if (!os::posix::ignored_at_start(signal)) set_handler(signal, on_termination, 0);
}

bool same_terminal(int a, int b) {
  struct stat first, second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) &&
         first.st_rdev == second.st_rdev && isatty(b);
}

// Typed at a terminal that is also standard output and echoes whole lines,
// the typing shows as it is typed and the transcript leaves it out. Any other
// terminal on standard input (the transcript piped on, say to tee) gets its
// echo turned off: the answer is shown by the transcript, after its question,
// and the echo would show it a second time on the same screen.
bool terminal_echoes_typing() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &typing_modes) != 0) return false;
  return (typing_modes.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON) &&
         same_terminal(STDIN_FILENO, STDOUT_FILENO);
}

// A terminal on standard input has its suspend character turned off, so that
// Ctrl-Z is typed as a character as in the full-screen edition, and the echo
// with it where asked. The modes come back at every end: the console's, a
// crash's and a stop's.
void take_terminal(bool echo_off) {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &typing_modes) != 0) return;
  running_modes = typing_modes;
  running_modes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  running_modes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  if (echo_off) running_modes.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
  if (tcsetattr(STDIN_FILENO, TCSANOW, &running_modes) != 0) return;
  modes_changed = 1;
  echo_turned_off = echo_off;
  for (int signal : os::posix::kCrashSignals)
    set_handler(signal, on_crash, SA_RESETHAND | SA_NODEFER);
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU}) set_handler(signal, on_stop, SA_RESTART);
  set_handler(SIGCONT, on_continue, SA_RESTART);
}

}  // namespace

void PlainConsole::take_standard_streams() {
  install_signal_handlers(interruption());
  const bool echoes = terminal_echoes_typing();
  if (echoes) set_terminal_echoes();
  take_terminal(!echoes);
}

PlainConsole::~PlainConsole() {
  hand_back_modes();
  modes_changed = 0;
  echo_turned_off = 0;
  signalled.store(nullptr);
}

}  // namespace consoles::plain
