// rlcalc: sizes the resistor and inductor of an AC series circuit.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <variant>

#include "console/plain/plain_display.h"
#include "console/plain/plain_keyboard.h"
#include "console/plain/plain_signals.h"
#include "console/printers/printers.h"
#include "console/silent_speaker.h"
#include "console/terminal/terminal.h"
#include "frame/options.h"
#include "frame/session.h"

namespace {

int run(const frame::Options& options) {
  // Declared ahead of the terminal and the plain devices, so the printer outlives them and is
  // still there to be closed after the session.
  const std::unique_ptr<console::Printer> printer =
      console::make_printer(options.printer ? *options.printer : console::default_printer_target());

  // Stays null when either end is not a terminal or when open fails; both cases lead to the plain
  // branch below.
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
    console::install_plain_signal_handlers();
    console::PlainKeyboard keyboard;
    console::SilentSpeaker speaker;
    // Held outside the lambda because the lambda returns only a reference: the display has to live
    // until run_session is done with it.
    std::unique_ptr<console::PlainDisplay> display;
    frame::Devices devices{keyboard, speaker, *printer, 80,
                           [&](console::Screen& screen) -> console::Display& {
                             display = std::make_unique<console::PlainDisplay>(screen, stdout);
                             return *display;
                           }};
    status = frame::run_session(devices);
  }
  // Destroyed before the printer's failure is written, so that the message goes to stderr once the
  // terminal object is gone.
  terminal.reset();
  // An empty string means no failure. A failure is only reported; the exit status stays the
  // session's.
  if (const std::string failure = printer->close(); !failure.empty())
    std::fprintf(stderr, "%s\n", failure.c_str());
  return status;
}

// A closed standard descriptor would go to the next file opened, the
// printer's for one, and the transcript or the diagnostics with it.
void open_closed_standard_descriptors() {
  // Goes upwards because open returns the lowest free descriptor: with 0 and 2 closed, the first
  // open fills 0 and the next fills 2, each hole getting its own number.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before anything that opens a file.
  open_closed_standard_descriptors();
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
  // The other three alternatives have returned by now, so std::get cannot throw.
  return run(std::get<frame::Options>(command));
}
