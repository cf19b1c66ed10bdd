#pragma once
// The command line.

#include <optional>
#include <string>
#include <variant>

namespace frame {

struct Options {
  std::optional<std::string> printer;  // --printer TARGET; unset: the default printer
  bool quiet = false;
};

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
  std::string message;
};

using Command = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

Command parse_options(int argc, const char* const* argv);

// Answers a command line that asks for no run: the help or the version on
// stdout, a usage error on stderr. Returns the exit status then, and nullopt
// when the program is to run with the options.
std::optional<int> answer_without_running(const Command& command);

extern const char kHelpText[];
extern const char kUsageText[];
extern const char kVersionText[];

}  // namespace frame
