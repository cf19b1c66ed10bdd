/*
 * Keeps a pending break and a pending termination signal as two flags that are posted in one place
 * and polled in another.
 */
#include "console/break_flag.h"

#include <csignal>

namespace console {
namespace {
volatile std::sig_atomic_t pending_break = 0;
volatile std::sig_atomic_t termination_signal = 0;
}  // namespace

void post_break() noexcept {
  pending_break = 1;
}

// Breaks posted before one is taken count as one.
bool take_break() noexcept {
  if (!pending_break) return false;
  pending_break = 0;
  return true;
}

bool break_pending() noexcept {
  return pending_break != 0;
}

void post_termination(int signal) noexcept {
  termination_signal = signal;
}

int pending_termination() noexcept {
  return termination_signal;
}

}  // namespace console
