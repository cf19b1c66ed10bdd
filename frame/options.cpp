#include "frame/options.h"

#include <string_view>

namespace frame {

const char kUsageText[] = "usage: rlcalc [--printer TARGET] [--quiet] [--help] [--version]\n";

const char kVersionText[] = "rlcalc 1.2\n";

const char kHelpText[] =
    "usage: rlcalc [--printer TARGET] [--quiet] [--help] [--version]\n"
    "\n"
    "Sizes the resistor and inductor of an AC series circuit from the RMS\n"
    "voltage, the RMS current, the frequency and the desired power factor,\n"
    "shows the results on an 80x25 text screen and prints a report on request.\n"
    "\n"
    "Options:\n"
    "  --printer TARGET  where reports go: a file or device path (appended to),\n"
    "                    |COMMAND (run by /bin/sh for each report, which it gets\n"
    "                    on its stdin), or none (answering Y then ends the run).\n"
    "                    Default: RLCALC_PRINTER when set, else |lp when lp is on\n"
    "                    PATH, else the file rlcalc-report.txt in this folder.\n"
    "  --quiet           no sound.\n"
    "  --help            this text.\n"
    "  --version         the version.\n"
    "\n"
    "Keys while typing an answer:\n"
    "  Enter       accept              Left, Right       move\n"
    "  Ins         insert mode         Backspace, Del    delete\n"
    "  End         move to the end     Ctrl-E, Ctrl-End  erase to the end\n"
    "  Esc         erase the answer    Tab               spaces to the next tab stop\n"
    "  Ctrl-C      break\n"
    "Ctrl-Z is typed as a character and shows as its glyph; kill -TSTP suspends.\n"
    "\n"
    "A terminal smaller than 80x25 shows the part of the screen around the\n"
    "cursor. When stdin or stdout is not a terminal, keys are read from stdin\n"
    "and a plain-text transcript of the screen goes to stdout; the end of\n"
    "input is a break.\n"
    "\n"
    "Environment:\n"
    "  TERM            the terminal; one that cannot be driven gives plain mode.\n"
    "  NO_COLOR        when set and not empty, the screen has no colours.\n"
    "  RLCALC_PRINTER  the default TARGET, as for --printer, which wins.\n"
    "\n"
    "Exit status: 0 after the farewell; the error's code after an error report\n"
    "(5, 6, 11, 24, 25, 27, 68); 130 after a break, the end of input included;\n"
    "1 when the output cannot be written; 2 for a bad command line; 128 plus\n"
    "the signal's number after SIGTERM or SIGHUP.\n";

Command parse_options(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return ShowHelp{};
    if (arg == "--version") return ShowVersion{};
    if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--printer") {
      if (i + 1 == argc) return UsageError{"option --printer needs a TARGET"};
      options.printer = argv[++i];
    } else if (arg.starts_with("--printer=")) {
      options.printer = std::string(arg.substr(10));
    } else {
      return UsageError{"unknown option '" + std::string(arg) + "'"};
    }
  }
  if (options.printer && options.printer->empty())
    return UsageError{"option --printer needs a TARGET"};
  return options;
}

}  // namespace frame
