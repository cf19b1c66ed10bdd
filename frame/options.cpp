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
    "shows the results and prints a report on request.\n"
    "\n"
    "Options:\n"
    "  --printer TARGET  where reports go: a file or device path (appended to),\n"
    "                    |COMMAND (run by /bin/sh, report on its stdin), or none.\n"
    "                    Default: |lp when lp is on PATH, otherwise none.\n"
    "  --quiet           no sound.\n"
    "  --help            this text.\n"
    "  --version         the version.\n"
    "\n"
    "Keys while typing an answer:\n"
    "  Enter accept   Left/Right move   Ins insert mode   Backspace, Del delete\n"
    "  End or Ctrl-E  to the end / erase to the end       Esc erase the answer\n"
    "  Tab spaces to the next tab stop                    Ctrl-C break\n"
    "\n"
    "When stdin or stdout is not a terminal, keys are read from stdin and a\n"
    "plain-text transcript of the screen goes to stdout.\n"
    "\n"
    "Exit status: 0 after the farewell; the error's code after an error report\n"
    "(5, 6, 11, 24, 25, 27, 68); 130 after a break; 2 for a bad command line;\n"
    "128 plus the signal's number after SIGTERM or SIGHUP.\n";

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
