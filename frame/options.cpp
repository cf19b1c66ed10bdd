/*
 * Turns the command line into one Command value and then carries that value out. parse_options
 * runs a Reader over the arguments, which ends in filled Options, a request for help or version,
 * or a usage error holding its message. The Reader itself prints nothing; run_command does the
 * output, or hands the Options to the run function it is given. Checks that depend on several
 * arguments wait until all of them are read, so options and FILE may come in any order.
 */
#include "frame/options.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ends.h"
#include "frame/version.h"
#include "printers/printers.h"

namespace frame {

// Printed on its own after a usage error and also as the opening of the help. The header's extern
// declaration gives this const array the external linkage it would otherwise lack.
const char kUsageText[] =
    "usage: rlcalc [-p TARGET] [-q] [-h] [-V]\n"
    "       rlcalc -t [-f csv|json] [FILE]\n";

// RLCALC_VERSION has to be a string literal, since the three pieces are joined at compile time.
const char kVersionText[] = "rlcalc " RLCALC_VERSION "\n";

namespace {

const char kTableHelp[] =
    "\n"
    "Table mode: each row is a circuit: voltage, current, frequency and power\n"
    "factor, separated by commas, semicolons, tabs or blanks. A first row with\n"
    "no number in it is a header; blank rows and rows that begin with # are\n"
    "skipped; LF or CR LF, and a UTF-8 byte-order mark. Each field is read as\n"
    "the dialogue reads that answer. Columns (JSON keys): line, voltage,\n"
    "current, frequency, power_factor, resistor_ohms, reactance_ohms,\n"
    "inductor_mh, power_watts, error, code, each number in the screen's digits\n"
    "(.8, 5E+08); in JSON they are strings, and null when missing. A bad row is\n"
    "its row's error (?Redo from start, Overflow, Power factor above 1, wrong\n"
    "number of fields, Division by zero at address ... with its code) and is\n"
    "named on stderr as FILE:LINE: message. Exit status: 0 when every row was\n"
    "sized, 65 when a row had an error, 66 when FILE cannot be read, 1 when the\n"
    "rows cannot be written, 2 for a bad command line.\n"
    "One circuit: rlcalc -t <<< 120,10,60,.8\n";

}  // namespace

// The first piece is made a std::string because two literals or char pointers cannot be added;
// every later + then appends to a string. The system's parts bring their own line ends, except
// that a blank line is added between keys and modes.
std::string help_text(const SystemHelp& system) {
  return std::string(kUsageText) +
         "\n"
         "Sizes the resistor and inductor of an AC series circuit from the RMS\n"
         "voltage, the RMS current, the frequency and the desired power factor,\n"
         "shows the results on an 80x25 text screen and prints a report on request.\n"
         "\n"
         "Options:\n"
         "  -p, --printer TARGET\n" +
         system.printer +
         "  -q, --quiet       no sound.\n"
         "  -t, --table [FILE]\n"
         "                    the table mode: circuits as rows from FILE or, for - or\n"
         "                    none, stdin; the results as rows on stdout, no screen.\n"
         "  -f, --format csv|json\n"
         "                    the table's output: CSV (the default) or JSON Lines.\n"
         "  -h, --help        this text.\n"
         "  -V, --version     the version.\n"
         "Long options may be shortened to any unambiguous prefix; -- ends the options.\n"
         "\n"
         "Keys while typing an answer:\n"
         "  Enter       accept              Left, Right       move\n"
         "  Ins         insert mode         Backspace, Del    delete\n"
         "  End         move to the end     Ctrl-E, Ctrl-End  erase to the end\n"
         "  Esc         erase the answer    Tab               spaces to the next tab stop\n" +
         system.keys + "\n" + system.modes +
         "\n"
         "Environment:\n" +
         system.environment +
         "  RLCALC_PRINTER  the default TARGET, as for --printer, which wins.\n"
         "\n"
         "Exit status: 0 after the farewell; the error's code after an error report\n"
         "(5, 6, 11, 24, 25, 27, 68); 130 after a break, the end of input included;\n"
         "1 when the output cannot be written or memory runs out; 2 for a bad command\n" +
         system.exit_status + kTableHelp;
}

namespace {

struct OptionName {
  char letter;
  std::string_view name;
  bool takes_target;
};

// All names start with different letters, so even --p finds printer; a new name sharing a
// beginning makes the shared prefixes ambiguous. table takes no target because its FILE is read as
// an operand: --table=x is refused, while --table x works.
constexpr OptionName kOptionNames[] = {
    {'p', "printer", true},  {'q', "quiet", false}, {'h', "help", false},
    {'V', "version", false}, {'t', "table", false}, {'f', "format", true},
};

const char kMissingTarget[] = "option --printer needs a TARGET";
const char kFormatNames[] = "option --format needs csv or json";

const OptionName* by_letter(char letter) {
  for (const OptionName& o : kOptionNames)
    if (o.letter == letter) return &o;
  return nullptr;
}

// A long name matches its option exactly or as an unambiguous prefix.
const OptionName* by_long_name(std::string_view name) {
  const OptionName* found = nullptr;
  for (const OptionName& o : kOptionNames) {
    // An exact name is taken at once, even after an earlier entry matched as a prefix.
    if (o.name == name) return &o;
    // Every name starts with the empty string, so an argument such as --=x must be kept from
    // matching here.
    if (!name.empty() && o.name.starts_with(name)) {
      if (found != nullptr) return nullptr;
      found = &o;
    }
  }
  return found;
}

// Reads the command line from left to right; help, version and the first
// refusal end the reading where they stand.
class Reader {
 public:
  Reader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}
  Command read();

 private:
  // Applies one option; returns a command when it ends the reading.
  std::optional<Command> apply(const OptionName& option, std::optional<std::string_view> target);
  // Shared by the main loop and by options that want a value, so a value is consumed once and not
  // read again as an argument. It is taken whatever it looks like: in -p -q, the target is "-q".
  std::optional<std::string_view> next_argument() {
    if (next_ >= argc_) return std::nullopt;
    return argv_[next_++];
  }

  int argc_;
  const char* const* argv_;
  int next_ = 1;
  Options options_;
  // Needed beside options_.format, whose default is CSV: the value alone cannot tell -f csv from
  // no -f at all.
  bool format_given_ = false;
  std::vector<std::string_view> operands_;
};

// An absent target and an empty one differ: --printer= arrives as an empty string and gets past
// the check for a missing target. When an option is repeated, the last value replaces the earlier
// ones.
std::optional<Command> Reader::apply(const OptionName& option,
                                     std::optional<std::string_view> target) {
  switch (option.letter) {
    case 'p':
      if (!target) return UsageError{kMissingTarget};
      options_.printer = std::string(*target);
      return std::nullopt;
    case 'q':
      options_.quiet = true;
      return std::nullopt;
    case 't':
      options_.mode = "table";
      return std::nullopt;
    case 'f':
      // An empty optional compares unequal to both words, so a missing format and an unknown one
      // end in the same refusal.
      if (target == "csv")
        options_.format = calculator::TableFormat::kCsv;
      else if (target == "json")
        options_.format = calculator::TableFormat::kJson;
      else
        return UsageError{kFormatNames};
      format_given_ = true;
      return std::nullopt;
    case 'h':
      return ShowHelp{};
    // Only V is left of the table's letters; an option added there without a case here would show
    // the version.
    default:
      return ShowVersion{};
  }
}

Command Reader::read() {
  while (const std::optional<std::string_view> argument = next_argument()) {
    const std::string_view arg = *argument;
    if (arg == "--") {
      while (const std::optional<std::string_view> operand = next_argument())
        operands_.push_back(*operand);
      break;
    }
    if (arg.starts_with("--")) {
      const std::size_t equals = arg.find('=');
      // For --format=json, equals is 8 and the name is the 6 characters from index 2. Without a
      // '=', equals is npos, and the still huge count is cut to the end of the argument.
      const std::string_view name = arg.substr(2, equals - 2);
      const OptionName* option = by_long_name(name);
      if (option == nullptr)
        return UsageError{"unknown option '" +
                          std::string(name.empty() ? arg : arg.substr(0, equals)) + "'"};
      std::optional<std::string_view> target;
      if (equals != std::string_view::npos) {
        if (!option->takes_target)
          return UsageError{"option --" + std::string(option->name) + " takes no argument"};
        target = arg.substr(equals + 1);
      } else if (option->takes_target) {
        target = next_argument();
      }
      if (std::optional<Command> end = apply(*option, target)) return *end;
      continue;
    }
    // A lone - is an operand, the table's name for standard input, and so is an empty argument.
    if (!arg.starts_with("-") || arg == "-") {
      operands_.push_back(arg);
      continue;
    }
    // Letters may be run together, and one that takes a target claims the rest of the argument, or
    // the next argument if nothing is left. In -qtfjson, f stands at index 3 and gets "json"; in
    // -f=json it gets "=json", which is refused.
    for (std::size_t i = 1; i < arg.size(); ++i) {
      const OptionName* option = by_letter(arg[i]);
      if (option == nullptr) return UsageError{"unknown option '-" + std::string(1, arg[i]) + "'"};
      std::optional<std::string_view> target;
      if (option->takes_target) target = i + 1 < arg.size() ? arg.substr(i + 1) : next_argument();
      if (std::optional<Command> end = apply(*option, target)) return *end;
      if (option->takes_target) break;
    }
  }
  // The table's FILE is the one argument that is not an option.
  const bool table = options_.mode == "table";
  // Counted only now because -t may come after FILE. The argument named in the error is the first
  // one too many: the second in table mode, the first otherwise.
  const std::size_t operands_allowed = table ? 1 : 0;
  if (operands_.size() > operands_allowed)
    return UsageError{"unexpected argument '" + std::string(operands_[operands_allowed]) + "'"};
  if (!operands_.empty()) options_.table_file = std::string(operands_.front());
  if (format_given_ && !table) return UsageError{"option --format needs --table"};
  // Only the target that stands at the end is checked, and the parsed form is dropped: Options
  // carries the text. A target from RLCALC_PRINTER is not seen here; its refusal reaches
  // run_command as an exception.
  if (options_.printer) {
    const auto parsed = printers::parse_printer_target(*options_.printer);
    if (const auto* refusal = std::get_if<printers::TargetRefusal>(&parsed))
      return UsageError{"option --printer " + refusal->words};
  }
  return options_;
}

}  // namespace

// The Command owns copies of its strings, so it does not depend on argv or on the Reader, which is
// gone on return.
Command parse_options(int argc, const char* const* argv) {
  return Reader(argc, argv).read();
}

namespace {

// Output that cannot be written ends the program with a failure, as for the
// standard tools.
int write_text(const char* text) {
  // The flush is part of the test, since fputs can succeed by merely filling the buffer. errno is
  // read straight afterwards, before another call can change it.
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const Ending failure(EndKind::kWriteFailure, errno);
  std::fputs(failure.diagnostics().c_str(), stderr);
  return failure.status();
}

}  // namespace

int run_command(const Command& command, const SystemHelp& help,
                const std::function<int(const Options&)>& run) {
  if (const auto* error = std::get_if<UsageError>(&command)) {
    say(error->message);
    std::fputs(kUsageText, stderr);
    return end_entry(EndKind::kUsage).status;
  }
  if (std::holds_alternative<ShowHelp>(command)) return write_text(help_text(help).c_str());
  if (std::holds_alternative<ShowVersion>(command)) return write_text(kVersionText);
  try {
    // Options is the one alternative left by now; a new kind of Command needs its own branch
    // above, or std::get throws.
    return run(std::get<Options>(command));
  } catch (const printers::PrinterTargetRefused& refused) {
    say(refused.message);
    return end_entry(EndKind::kUsage).status;
  }
}

}  // namespace frame
