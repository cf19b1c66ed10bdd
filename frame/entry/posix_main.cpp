// rlcalc: sizes the resistor and inductor of an AC series circuit.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "consoles/plain/plain_console.h"
#include "consoles/terminal/terminal.h"
#include "core/console/console.h"
#include "frame/options.h"
#include "frame/session.h"
#include "os/environment.h"
#include "printers/printers.h"

namespace {

// A terminal when stdin and stdout are both one that can be driven, else
// plain mode: keys from stdin, a transcript on stdout.
std::unique_ptr<core::Console> open_console(bool quiet) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    if (auto terminal = consoles::terminal::TerminalConsole::open(quiet)) return terminal;
    frame::say("cannot drive this terminal (TERM=" + os::environment_variable("TERM").value_or("") +
               "); using plain mode");
  }
  return std::make_unique<consoles::PlainConsole>();
}

// What start-up takes beyond the memory the program was loaded in: ncurses'
// description of the terminal, the screen, the buffers and a print job, with
// room to spare. ncurses does not survive every allocation that fails, so
// the memory is made sure of before it starts.
constexpr std::size_t kStartupMemory = std::size_t{1} << 20;

bool memory_available(std::size_t bytes) {
  void* volatile block = std::malloc(bytes);
  std::free(block);
  return block != nullptr;
}

// Reading the command line copies its arguments. An allocation that failed
// there could not even be reported, since the exception would find no
// memory of its own either, so the memory for it is made sure of first:
// room for each argument twice over, and the exceptions' own.
std::size_t command_line_memory(int argc, char** argv) {
  std::size_t bytes = std::size_t{64} << 10;
  for (int i = 0; i < argc; ++i) bytes += 2 * std::strlen(argv[i]);
  return bytes;
}

// Written without allocating anything.
int out_of_memory() {
  frame::say("out of memory");
  return frame::end_entry(frame::EndKind::kOutOfMemory).status;
}

// The printer's target is settled before the console takes the terminal: a
// target refused ends the program with the terminal untouched.
int run_on_devices(const frame::Options& options) {
  const printers::PrinterTarget target = printers::program_printer_target(options.printer);
  std::unique_ptr<core::Console> console = open_console(options.quiet);
  std::unique_ptr<core::Printer> printer = printers::make_printer(target, console->interruption());
  const frame::Ending ending = frame::run_session(*console, *printer);
  printer.reset();
  console.reset();
  std::fputs(ending.diagnostics().c_str(), stderr);
  return ending.status();
}

int run(const frame::Options& options) {
  if (!memory_available(kStartupMemory)) return out_of_memory();
  try {
    return run_on_devices(options);
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

// A closed standard descriptor would go to the next file opened, the
// printer's for one, and the transcript or the diagnostics with it. It gets
// /dev/null opened for reading in its place: input ends at once, and a write
// of output fails (EBADF), as it would have on the closed descriptor.
void open_closed_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) open("/dev/null", O_RDONLY);
}

const frame::SystemHelp kHelp{
    "                    where reports go: a file or device path (appended to),\n"
    "                    |COMMAND (run by /bin/sh for each report, which it gets\n"
    "                    on its stdin), or none (answering Y then ends the run).\n"
    "                    Default: RLCALC_PRINTER when set and not empty, else |lp\n"
    "                    when lp is on PATH, else rlcalc-report.txt in the\n"
    "                    current directory.\n",
    "  Ctrl-C      break\n"
    "Ctrl-Z is typed as a character and shows as its glyph; kill -TSTP suspends.\n",
    "A terminal with fewer than 80 columns at start gets a 40-column screen;\n"
    "one smaller than the screen shows the part around the cursor. When stdin\n"
    "or stdout is not a terminal, keys are read from stdin and a plain-text\n"
    "transcript of the screen goes to stdout; the end of input is a break.\n",
    "  TERM            the terminal; one that cannot be driven gives plain mode.\n"
    "  NO_COLOR        when set and not empty, the screen has no colours.\n",
    "line; 128 plus the signal's number after a signal that ends the program\n"
    "(SIGTERM, SIGHUP, SIGQUIT, ...), 141 when stdout is a pipe whose reader\n"
    "has gone (SIGPIPE).\n"};

}  // namespace

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  // A file-size limit is met as a failed write (out of paper on the printer),
  // not as the end of the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!memory_available(command_line_memory(argc, argv))) return out_of_memory();
  const frame::Command command = frame::parse_options(argc, argv);
  return frame::run_command(command, kHelp, run);
}
