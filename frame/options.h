#pragma once
// The command line.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calculator/table.h"

namespace frame {

struct Options {
  std::string mode = "dialogue";       // the name of the mode to run (frame/program.cpp)
  std::optional<std::string> printer;  // --printer TARGET; unset: the default printer
  bool quiet = false;
  // --table [FILE] (mode "table"): circuits as rows in, rows out, no screen.
  std::string table_file = "-";                                    // FILE, or - for standard input
  calculator::TableFormat format = calculator::TableFormat::kCsv;  // --format csv|json
};

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
  std::string message;
};

using Command = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

Command parse_options(int argc, const char* const* argv);

// The parts of the help that each system words its own way; each entry
// point has its own, and the rest of the help is shared.
struct SystemHelp {
  const char* printer;      // what --printer's TARGET may be, and the default
  const char* keys;         // the keys that the system itself keeps or gives
  const char* modes;        // smaller windows, and when plain mode is used
  const char* environment;  // the variables of the system's own
  const char* exit_status;  // how the statuses of the system's ends go on
};

std::string help_text(const SystemHelp& system);

// Answers the command line, and returns the exit status: the help or the
// version on stdout, a usage error on stderr, else the run of the program
// with the options. A printer target that RLCALC_PRINTER names but that
// cannot be taken is a usage error too.
int run_command(const Command& command, const SystemHelp& help,
                const std::function<int(const Options&)>& run);

extern const char kUsageText[];
extern const char kVersionText[];

}  // namespace frame
