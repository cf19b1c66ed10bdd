#include <poll.h>
#include <pthread.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>
#include <utility>

#include "consoles/plain/plain_keyboard.h"
#include "os/signals.h"

namespace consoles::plain {
namespace {

bool readable_now() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) != 0;  // a failure is left for the read to report
}

}  // namespace

PlainKeyboard::PlainKeyboard(core::Interruption& interruption,
                             std::function<void()> before_blocking,
                             std::function<void(std::string_view)> typed_after_wait)
    : interruption_(interruption),
      before_blocking_(std::move(before_blocking)),
      typed_after_wait_(std::move(typed_after_wait)) {}

std::optional<core::Key> PlainKeyboard::read_key() {
  while (true) {
    if (const std::optional<core::Key> key = decoder_.next()) return key;
    if (at_end_) return kEndOfInput;
    if (!wait_for_input()) return std::nullopt;
    const ssize_t count = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
    if (count < 0 && errno == EINTR) return std::nullopt;
    if (count <= 0) {
      decoder_.finish();
      at_end_ = true;
      continue;
    }
    const std::string_view typed(buffer_.data(), static_cast<std::size_t>(count));
    if (waited_ && typed_after_wait_) typed_after_wait_(typed);
    decoder_.feed(typed);
  }
}

// Waits until standard input can be read. SIGINT and the signals that end the
// program are held back except inside the wait itself, so a break or an end posted just before
// the wait cuts it short instead of waiting for the next byte. False when one
// is pending.
bool PlainKeyboard::wait_for_input() {
  waited_ = !readable_now();
  if (waited_ && before_blocking_) before_blocking_();
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  os::posix::add_ending_signals(interrupt);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
  bool ready = false;
  if (!interruption_.break_pending() && interruption_.pending_termination() == 0) {
    fd_set input;
    FD_ZERO(&input);
    FD_SET(STDIN_FILENO, &input);
    ready = ::pselect(STDIN_FILENO + 1, &input, nullptr, nullptr, nullptr, &previous) >= 0;
    if (!ready && errno != EINTR) ready = true;  // let read report the failure
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ready;
}

}  // namespace consoles::plain
