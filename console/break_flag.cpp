#include "console/break_flag.h"

#include <csignal>

namespace console {
namespace {
volatile std::sig_atomic_t pending_break = 0;
}

void post_break() noexcept {
  pending_break = 1;
}

bool take_break() noexcept {
  if (!pending_break) return false;
  pending_break = 0;
  return true;
}

}  // namespace console
