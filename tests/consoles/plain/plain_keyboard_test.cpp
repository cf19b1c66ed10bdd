#include "consoles/plain/plain_keyboard.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include "core/device/interruption.h"
#include "support/console_support.h"

namespace consoles::plain {
namespace {

using E = core::ExtendedKey;

// Puts a pipe in the place of standard input for the test's lifetime.
class PlainKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_stdin_ = dup(STDIN_FILENO);
    ASSERT_EQ(pipe(pipe_), 0);
    ASSERT_EQ(dup2(pipe_[0], STDIN_FILENO), STDIN_FILENO);
    close(pipe_[0]);
  }
  void TearDown() override {
    close_writer();
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
  }
  void write_bytes(std::string_view bytes) {
    ASSERT_EQ(write(pipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void close_writer() {
    if (pipe_[1] >= 0) close(pipe_[1]);
    pipe_[1] = -1;
  }

  int saved_stdin_ = -1;
  int pipe_[2] = {-1, -1};
  core::Interruption interruption_;
  PlainKeyboard keyboard_{interruption_};
};

TEST_F(PlainKeyboardTest, DecodesStandardInputAndReadsCtrlCAtItsEnd) {
  write_bytes("1\x1b[D\r\n");
  EXPECT_EQ(keyboard_.read_key(), core::character('1'));
  EXPECT_EQ(keyboard_.read_key(), core::extended(E::kLeft));
  EXPECT_EQ(keyboard_.read_key(), core::character(13));
  write_bytes("\x1b");
  close_writer();
  EXPECT_EQ(keyboard_.read_key(), core::character(27));
  EXPECT_EQ(keyboard_.read_key(), core::character(3));
  EXPECT_EQ(keyboard_.read_key(), core::character(3));
}

TEST_F(PlainKeyboardTest, DoesNotWaitWhileABreakIsPending) {
  interruption_.post_break();
  EXPECT_EQ(keyboard_.read_key(), std::nullopt);
  EXPECT_TRUE(interruption_.take_break());
}

// What the signal's handler posts to.
core::Interruption* signalled = nullptr;

void post_break_on_signal(int) {
  signalled->post_break();
}

// The wait itself is cut short by the signal, whatever the handler's flags:
// a read would go on after a handler with SA_RESTART. A byte comes only
// when the wait has not ended a while after the signal, so that a wait that
// missed the signal reads it instead of hanging.
TEST_F(PlainKeyboardTest, ASignalCutsTheWaitShort) {
  signalled = &interruption_;
  for (int flags : {0, SA_RESTART}) {
    struct sigaction action = {};
    action.sa_handler = post_break_on_signal;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    struct sigaction previous;
    sigaction(SIGINT, &action, &previous);
    const pthread_t reader = pthread_self();
    std::atomic<bool> returned = false;
    const int writer = pipe_[1];
    std::thread signaller([&returned, reader, writer] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      pthread_kill(reader, SIGINT);
      for (int i = 0; i < 200 && !returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!returned) {
        EXPECT_EQ(write(writer, "x", 1), 1);
      }
    });
    EXPECT_EQ(keyboard_.read_key(), std::nullopt) << "flags " << flags;
    returned = true;
    signaller.join();
    sigaction(SIGINT, &previous, nullptr);
    EXPECT_TRUE(interruption_.take_break());
  }
}

}  // namespace
}  // namespace consoles::plain
