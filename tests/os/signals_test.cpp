/*
 * Checks how ConsoleSignals installs signal handlers, puts them back and passes signals on to a
 * core::Interruption. The fixture resets the signals used here to their default actions around
 * each test, since actions belong to the whole process and would leak into the next test. A test
 * sets up the actions to be found, builds a ConsoleSignals, then reads the actions back or raises
 * real signals and looks at what the interruption holds.
 */
#include "os/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <initializer_list>

#include "core/device/interruption.h"

namespace os::posix {
namespace {

// Does nothing: only its address matters, as a handler that is neither SIG_DFL nor SIG_IGN.
void marker(int) {}

using Handler = void (*)(int);

Handler handler_of(int signal) {
  // A null new action makes sigaction report the current one without changing it.
  struct sigaction action;
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

void set_handler(int signal, Handler handler) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Each test starts from the default actions, and leaves them.
class ConsoleSignalsTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGSEGV})
      set_handler(signal, SIG_DFL);
  }
  core::Interruption interruption_;
};

TEST_F(ConsoleSignalsTest, PutsBackEveryHandlerFoundAndLeavesIgnoredOnesIgnored) {
  set_handler(SIGTERM, marker);
  set_handler(SIGHUP, SIG_IGN);
  // SIGINT ignored beforehand must stay so: the raise below is then discarded and posts no break.
  set_handler(SIGINT, SIG_IGN);
  {
    ConsoleSignals signals(interruption_, false);
    signals.flag_job_signals();
    EXPECT_NE(handler_of(SIGTERM), marker);
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
    EXPECT_EQ(handler_of(SIGINT), SIG_IGN);
    for (int signal : {SIGTSTP, SIGCONT, SIGWINCH, SIGSEGV}) EXPECT_NE(handler_of(signal), SIG_DFL);
    raise(SIGINT);
    EXPECT_FALSE(interruption_.break_pending());
  }
  EXPECT_EQ(handler_of(SIGTERM), marker);
  EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
  for (int signal : {SIGTSTP, SIGCONT, SIGWINCH, SIGSEGV})
    EXPECT_EQ(handler_of(signal), SIG_DFL) << signal;
}

// Two signals pending together are delivered lowest number first; the
// first one's handler must also be the first to post.
TEST_F(ConsoleSignalsTest, OfTwoPendingTogetherTheOneDeliveredFirstDecides) {
  struct Case {
    int first, second;
    bool break_first;
    // 0 when the break came first: the SIGTERM delivered after it must leave no termination
    // pending.
    int termination;
  };
  for (const Case& c : {Case{SIGHUP, SIGTERM, false, SIGHUP}, Case{SIGINT, SIGTERM, true, 0}}) {
    core::Interruption interruption;
    const ConsoleSignals signals(interruption, true);
    sigset_t both, outside;
    sigemptyset(&both);
    sigaddset(&both, c.first);
    sigaddset(&both, c.second);
    pthread_sigmask(SIG_BLOCK, &both, &outside);
    // Raised in reverse while both are blocked, so the order of raising cannot explain the result:
    // SIGHUP (1) still comes before SIGTERM (15) once the mask is restored.
    raise(c.second);
    raise(c.first);
    pthread_sigmask(SIG_SETMASK, &outside, nullptr);
    EXPECT_EQ(interruption.break_pending(), c.break_first) << c.first;
    EXPECT_EQ(interruption.pending_termination(), c.termination) << c.first;
  }
}

TEST_F(ConsoleSignalsTest, NoTerminalOnStandardInputNoModesKept) {
  if (isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
  ConsoleSignals signals(interruption_, false);
  EXPECT_FALSE(signals.keep_modes(true, true));
  // A refused keep_modes must also leave the job signals' actions untouched.
  EXPECT_EQ(handler_of(SIGTSTP), SIG_DFL);
}

}  // namespace
}  // namespace os::posix
