#include "consoles/plain/plain_keyboard.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>

#include "core/device/interruption.h"
#include "support/console_support.h"

namespace consoles {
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

TEST_F(PlainKeyboardTest, ASignalCutsTheWaitShort) {
  signalled = &interruption_;
  struct sigaction action = {};
  action.sa_handler = post_break_on_signal;
  sigemptyset(&action.sa_mask);
  struct sigaction previous;
  sigaction(SIGINT, &action, &previous);
  const pthread_t reader = pthread_self();
  std::thread signaller([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(reader, SIGINT);
  });
  EXPECT_EQ(keyboard_.read_key(), std::nullopt);
  signaller.join();
  sigaction(SIGINT, &previous, nullptr);
  EXPECT_TRUE(interruption_.take_break());
}

}  // namespace
}  // namespace consoles
