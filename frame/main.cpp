// rlcalc: sizes the resistor and inductor of an AC series circuit.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <variant>

#include "console/break_flag.h"
#include "console/silent_speaker.h"
#include "console/plain/plain_display.h"
#include "console/plain/plain_keyboard.h"
#include "console/printers/printers.h"
#include "console/terminal/terminal.h"
#include "frame/options.h"
#include "frame/session.h"

namespace {

void on_interrupt(int) {
  console::post_break();
}
void on_termination(int signal) {
  console::post_termination(signal);
}

// In plain mode a break, and a request to end, take effect at the next key
// wait, so that the transcript is complete. They must cut a blocked read
// short, so no SA_RESTART.
void catch_signals() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_interrupt;
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = on_termination;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int run(const frame::Options& options) {
  const std::unique_ptr<console::Printer> printer =
      console::make_printer(options.printer.value_or(console::default_printer_target()));

  std::unique_ptr<console::Terminal> terminal;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    terminal = console::Terminal::open(options.quiet);
    if (!terminal) {
      const char* term = std::getenv("TERM");
      std::fprintf(stderr, "rlcalc: cannot drive this terminal (TERM=%s); using plain mode\n",
                   term ? term : "");
    }
  }

  int status;
  if (terminal) {
    frame::Devices devices{
        terminal->keyboard(), terminal->speaker(), *printer, terminal->screen_width(),
        [&](console::Screen& screen) -> console::Display& { return terminal->attach(screen); }};
    status = frame::run_session(devices);
  } else {
    // Not a terminal, or one that ncurses cannot drive: keys from stdin, a transcript on stdout.
    catch_signals();
    console::PlainKeyboard keyboard;
    console::SilentSpeaker speaker;
    std::unique_ptr<console::PlainDisplay> display;
    frame::Devices devices{keyboard, speaker, *printer, 80,
                           [&](console::Screen& screen) -> console::Display& {
                             display = std::make_unique<console::PlainDisplay>(screen, stdout);
                             return *display;
                           }};
    status = frame::run_session(devices);
  }
  terminal.reset();
  if (const std::string failure = printer->close(); !failure.empty())
    std::fprintf(stderr, "%s\n", failure.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const frame::Command command = frame::parse_options(argc, argv);
  if (const auto* error = std::get_if<frame::UsageError>(&command)) {
    std::fprintf(stderr, "rlcalc: %s\n%s", error->message.c_str(), frame::kUsageText);
    return 2;
  }
  if (std::holds_alternative<frame::ShowHelp>(command)) {
    std::fputs(frame::kHelpText, stdout);
    return 0;
  }
  if (std::holds_alternative<frame::ShowVersion>(command)) {
    std::fputs(frame::kVersionText, stdout);
    return 0;
  }
  return run(std::get<frame::Options>(command));
}
