#include "console/plain/plain_signals.h"

#include <csignal>

#include "console/break_flag.h"

namespace console {
namespace {

void on_interrupt(int) {
  post_break();
}
void on_termination(int signal) {
  post_termination(signal);
}

}  // namespace

// The signals must cut a blocked read short, so no SA_RESTART.
void install_plain_signal_handlers() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_interrupt;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = on_termination;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace console
