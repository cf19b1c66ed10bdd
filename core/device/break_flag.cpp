/*
 * Keeps a pending break and a pending termination signal in flags that a signal handler can set
 * and ordinary code polls, plus one replaceable callback that looks for a break.
 */
#include "core/device/break_flag.h"

#include <csignal>
#include <utility>

namespace core {
namespace {
volatile std::sig_atomic_t pending_break = 0;
volatile std::sig_atomic_t termination_signal = 0;
std::function<void()> break_watch;
}  // namespace

void post_break() noexcept {
  pending_break = 1;
}

bool take_break() noexcept {
  if (!pending_break) return false;
  pending_break = 0;
  return true;
}

bool break_pending() noexcept {
  return pending_break != 0;
}

void set_break_watch(std::function<void()> watch) {
  break_watch = std::move(watch);
}

void watch_for_break() {
  if (break_watch) break_watch();
}

void post_termination(int signal) noexcept {
  // A later signal replaces an earlier one, and nothing here clears it.
  termination_signal = signal;
}

int pending_termination() noexcept {
  return termination_signal;
}

}  // namespace core
