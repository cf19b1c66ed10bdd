// The terminal console on a pseudo-terminal: once it is gone, the signal
// handlers it found are back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

#include "consoles/terminal/terminal.h"

namespace consoles::terminal {
namespace {

void marker(int) {}

// In the child, on the terminal: 0 when every handler is the one found.
int console_puts_back_handlers() {
  setenv("TERM", "xterm", 1);
  struct sigaction mine = {};
  mine.sa_handler = marker;
  sigemptyset(&mine.sa_mask);
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGTSTP, SIGCONT, SIGWINCH, SIGSEGV};
  for (int signal : kSignals) sigaction(signal, &mine, nullptr);
  auto console = TerminalConsole::open(true);
  if (console == nullptr) return 2;
  console.reset();
  for (int signal : kSignals) {
    struct sigaction now;
    sigaction(signal, nullptr, &now);
    if (now.sa_handler != marker) return 10 + signal;
  }
  return 0;
}

TEST(TerminalSignals, PutsBackTheHandlersItFound) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) _exit(console_puts_back_handlers());
  // What the console draws is read, so that it never waits for room.
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    pollfd output{terminal, POLLIN, 0};
    char bytes[4096];
    if (poll(&output, 1, 100) > 0) (void)!read(terminal, bytes, sizeof bytes);
  }
  close(terminal);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the signal whose handler was not put back";
}

}  // namespace
}  // namespace consoles::terminal
