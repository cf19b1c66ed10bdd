// The POSIX plain console's signals: its handlers while it lives, and the
// ones it found once it is gone.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <signal.h>

#include "consoles/plain/plain_console.h"

namespace consoles::plain {
namespace {

void marker(int) {}

void (*handler_of(int signal))(int) {
  struct sigaction action;
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

TEST(PlainConsoleSignals, PutsBackTheHandlersItFound) {
  struct sigaction found[2], mine = {};
  mine.sa_handler = marker;
  sigemptyset(&mine.sa_mask);
  sigaction(SIGINT, &mine, &found[0]);
  sigaction(SIGTERM, &mine, &found[1]);
  {
    PlainConsole console;
    EXPECT_NE(handler_of(SIGINT), marker);
    EXPECT_NE(handler_of(SIGTERM), marker);
    raise(SIGTERM);
    EXPECT_EQ(console.interruption().pending_termination(), SIGTERM);
  }
  EXPECT_EQ(handler_of(SIGINT), marker);
  EXPECT_EQ(handler_of(SIGTERM), marker);
  sigaction(SIGINT, &found[0], nullptr);
  sigaction(SIGTERM, &found[1], nullptr);
}

}  // namespace
}  // namespace consoles::plain
#endif
