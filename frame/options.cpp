#include "frame/options.h"

#include <getopt.h>

#include <cstring>

#include "frame/version.h"

namespace frame {

const char kUsageText[] = "usage: rlcalc [-p TARGET] [-q] [-h] [-V]\n";

const char kVersionText[] = "rlcalc " RLCALC_VERSION "\n";

const char kHelpText[] =
    "usage: rlcalc [-p TARGET] [-q] [-h] [-V]\n"
    "\n"
    "Sizes the resistor and inductor of an AC series circuit from the RMS\n"
    "voltage, the RMS current, the frequency and the desired power factor,\n"
    "shows the results on an 80x25 text screen and prints a report on request.\n"
    "\n"
    "Options:\n"
    "  -p, --printer TARGET\n"
    "                    where reports go: a file or device path (appended to),\n"
    "                    |COMMAND (run by /bin/sh for each report, which it gets\n"
    "                    on its stdin), or none (answering Y then ends the run).\n"
    "                    Default: RLCALC_PRINTER when set, else |lp when lp is on\n"
    "                    PATH, else the file rlcalc-report.txt in this folder.\n"
    "  -q, --quiet       no sound.\n"
    "  -h, --help        this text.\n"
    "  -V, --version     the version.\n"
    "Long options may be shortened to any unambiguous prefix; -- ends the options.\n"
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

namespace {

const option kLongOptions[] = {
    {"printer", required_argument, nullptr, 'p'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// '+': stop at the first operand instead of reordering argv; ':': a missing
// argument comes back as ':', told apart from an unknown option.
const char kShortOptions[] = "+:p:qhV";

const char kMissingTarget[] = "option --printer needs a TARGET";

const char* long_name(int short_name) {
  for (const option& o : kLongOptions)
    if (o.val == short_name) return o.name;
  return nullptr;
}

// getopt_long has refused argv[optind - 1] (or a letter in it).
UsageError refusal(const char* const* argv) {
  const char* arg = argv[optind - 1];
  if (optopt == 0) return {"unknown option '" + std::string(arg, std::strcspn(arg, "=")) + "'"};
  // A short option cannot be refused but for being unknown, so a known
  // letter means that its long form was given an argument.
  if (const char* name = long_name(optopt))
    return {"option --" + std::string(name) + " takes no argument"};
  return {"unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'"};
}

}  // namespace

Command parse_options(int argc, const char* const* argv) {
  Options options;
  optind = 0;  // starts glibc's getopt afresh, so that every call parses its own argv
  opterr = 0;  // the refusals are ours
  // With '+' getopt_long does not reorder argv, so the cast writes nothing.
  char* const* args = const_cast<char* const*>(argv);
  int c;
  while ((c = getopt_long(argc, args, kShortOptions, kLongOptions, nullptr)) != -1) {
    switch (c) {
      case 'p':
        options.printer = optarg;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'h':
        return ShowHelp{};
      case 'V':
        return ShowVersion{};
      case ':':
        return UsageError{kMissingTarget};
      default:
        return refusal(argv);
    }
  }
  if (optind < argc) return UsageError{"unexpected argument '" + std::string(argv[optind]) + "'"};
  if (options.printer && options.printer->empty()) return UsageError{kMissingTarget};
  return options;
}

}  // namespace frame
