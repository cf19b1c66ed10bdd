#include "console/plain/plain_console.h"

#include <csignal>
#include <cstdio>

#include "console/break_flag.h"

namespace console {
namespace {

void on_interrupt(int) {
  post_break();
}
void on_termination(int signal) {
  post_termination(signal);
}

// The signals must cut a blocked read short, so no SA_RESTART.
void install_signal_handlers() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_interrupt;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = on_termination;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

// What a waiting person must see goes out before the keyboard blocks.
PlainConsole::PlainConsole()
    : input_([this] {
        if (display_) display_->flush();
      }) {
  install_signal_handlers();
}

Display& PlainConsole::attach(Screen& screen) {
  display_ =
      std::make_unique<PlainDisplay>(screen, stdout, [this] { return keyboard_.answer_begun(); });
  return *display_;
}

}  // namespace console
