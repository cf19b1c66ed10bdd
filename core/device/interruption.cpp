/*
 * Two atomics carry the state: the first end asked for, which is never reset, and a break flag
 * that taking clears.
 */
#include "core/device/interruption.h"

namespace core {

void Interruption::post_break() noexcept {
  int none = kNoEnd;
  // Fails once an end is recorded: after signal 15, first_end_ stays 15, yet the break still
  // becomes pending.
  first_end_.compare_exchange_strong(none, kBreakEnd);
  break_pending_.store(true);
}

void Interruption::post_termination(int signal) noexcept {
  int none = kNoEnd;
  first_end_.compare_exchange_strong(none, signal);
}

bool Interruption::take_break() noexcept {
  return break_pending_.exchange(false);
}

bool Interruption::break_pending() const noexcept {
  return break_pending_.load();
}

int Interruption::pending_termination() const noexcept {
  const int end = first_end_.load();
  return end > 0 ? end : 0;
}

bool Interruption::wait_cut_short() {
  look_for_break();
  return break_pending() || pending_termination() != 0;
}

}  // namespace core
