// rlcalc: sizes the resistor and inductor of an AC series circuit.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "frame/program.h"

namespace {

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
    "                    when lp is on PATH and has a default destination, else\n"
    "                    rlcalc-report.txt in the current directory.\n"
    "                    Another program's lock on the file, a FIFO's reader\n"
    "                    (from its last byte read) and a print command are\n"
    "                    waited for 10 s at most, then it is Device Timeout\n"
    "                    (24); a print command that fails, overstays or is cut\n"
    "                    short is ended with its whole process group.\n",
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
  return frame::run_program(argc, argv, kHelp);
}
