/*
 * Runs the option parser on short argument lists and checks which kind of Command comes back:
 * Options to run with, a UsageError with its message, ShowHelp or ShowVersion. The tests are
 * tables of cases that go through parse, and shown puts the arguments of a failing case into the
 * message. Where fields are read, the kind is asserted first, because std::get throws on any
 * other.
 */
#include "frame/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace frame {
namespace {

// Every case parses in the same process, so each also shows that a parse
// does not inherit the state of the one before.
Command parse(std::vector<const char*> args) {
  // Builds what main would get: the program's name first and a null pointer last, which argc
  // leaves out. For {"-q"} the vector holds three entries and argc is 2.
  args.insert(args.begin(), "rlcalc");
  args.push_back(nullptr);
  return parse_options(static_cast<int>(args.size()) - 1, args.data());
}

// The quotes keep empty and blank arguments visible: {"-p", ""} is shown as '-p' ''.
std::string shown(const std::vector<const char*>& args) {
  std::string text;
  for (const char* arg : args) text += std::string(text.empty() ? "" : " ") + "'" + arg + "'";
  return text;
}

TEST(Options, AcceptsShortLongAndAbbreviatedForms) {
  // A printer of nullopt means that none was named, which differs from naming "none". The cases
  // also fix that a unique beginning of a long option is enough, that the last of several printers
  // counts, and that -p may end a group such as -qp and take the next argument.
  const struct {
    std::vector<const char*> args;
    std::optional<std::string> printer;
    bool quiet;
  } cases[] = {
      {{}, std::nullopt, false},
      {{"-q"}, std::nullopt, true},
      {{"--quiet"}, std::nullopt, true},
      {{"--q"}, std::nullopt, true},
      {{"-p", "out.txt"}, "out.txt", false},
      {{"-pout.txt"}, "out.txt", false},
      {{"-qp", "out.txt"}, "out.txt", true},
      {{"--printer", "out.txt"}, "out.txt", false},
      {{"--printer=|lp -d office", "--quiet"}, "|lp -d office", true},
      {{"--pr", "a"}, "a", false},
      {{"--pri=a"}, "a", false},
      {{"--printer", "none", "-p", "b"}, "b", false},
      {{"--printer", "-q"}, "-q", false},  // an option's argument may look like an option
      {{"-q", "--"}, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const Command command = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(command)) << shown(c.args);
    EXPECT_EQ(std::get<Options>(command).printer, c.printer) << shown(c.args);
    EXPECT_EQ(std::get<Options>(command).quiet, c.quiet) << shown(c.args);
  }
}

TEST(Options, TableTakesOneFileAndAFormat) {
  using calculator::TableFormat;
  // Without a file the table is read from "-", and the file may stand before or after the options.
  // After -- even "-q" is a file name. A repeated format replaces the earlier one, so json
  // followed by csv gives kCsv.
  const struct {
    std::vector<const char*> args;
    std::string file;
    TableFormat format;
  } cases[] = {
      {{"-t"}, "-", TableFormat::kCsv},
      {{"--table", "-"}, "-", TableFormat::kCsv},
      {{"--table", "circuits.csv"}, "circuits.csv", TableFormat::kCsv},
      {{"circuits.csv", "-t"}, "circuits.csv", TableFormat::kCsv},
      {{"-tf", "json", "c.txt"}, "c.txt", TableFormat::kJson},
      {{"-t", "c.txt", "--format=json"}, "c.txt", TableFormat::kJson},
      {{"--fo", "json", "--format", "csv", "--ta"}, "-", TableFormat::kCsv},
      {{"-t", "--", "-q"}, "-q", TableFormat::kCsv},
  };
  for (const auto& c : cases) {
    const Command command = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(command)) << shown(c.args);
    const Options& options = std::get<Options>(command);
    EXPECT_EQ(options.mode, "table") << shown(c.args);
    EXPECT_EQ(options.table_file, c.file) << shown(c.args);
    EXPECT_EQ(options.format, c.format) << shown(c.args);
  }
  // The mode changes only with the table option; other options leave it at the dialogue.
  EXPECT_EQ(std::get<Options>(parse({"-q"})).mode, "dialogue");
}

TEST(Options, RefusesWhatItDoesNotKnowAndSaysWhat) {
  // Messages give a known option by its full long name, however it was typed: -p is reported as
  // --printer and --he=1 as --help. An unknown one is given without its value, and out of a group
  // only the letter at fault, so -qx reports '-x'. A printer command of nothing but blanks counts
  // as missing, and format names must match in case.
  const struct {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"--printer"}, "option --printer needs a TARGET"},
      {{"-q", "-p"}, "option --printer needs a TARGET"},
      {{"--printer="}, "option --printer needs a TARGET"},
      {{"-p", ""}, "option --printer needs a TARGET"},
      {{"-p", "|"}, "option --printer needs a COMMAND after '|'"},
      {{"--printer=| "}, "option --printer needs a COMMAND after '|'"},
      {{"-p|\t"}, "option --printer needs a COMMAND after '|'"},
      {{"--loud"}, "unknown option '--loud'"},
      {{"--loud=yes"}, "unknown option '--loud'"},
      {{"--=x"}, "unknown option '--=x'"},
      {{"--printers=a"}, "unknown option '--printers'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-qx"}, "unknown option '-x'"},
      {{"--quiet=yes"}, "option --quiet takes no argument"},
      {{"--he=1"}, "option --help takes no argument"},
      {{"file"}, "unexpected argument 'file'"},
      {{"-q", "file", "-q"}, "unexpected argument 'file'"},
      {{"--", "-q"}, "unexpected argument '-q'"},
      {{"-"}, "unexpected argument '-'"},
      {{"-t", "a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
      {{"-f", "json"}, "option --format needs --table"},
      {{"-t", "--format", "xml"}, "option --format needs csv or json"},
      {{"-t", "--format"}, "option --format needs csv or json"},
      {{"-t", "-fJSON"}, "option --format needs csv or json"},
  };
  for (const auto& c : cases) {
    const Command command = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<UsageError>(command)) << shown(c.args);
    EXPECT_EQ(std::get<UsageError>(command).message, c.message) << shown(c.args);
  }
}

TEST(Options, HelpAndVersionWinOverWhatFollows) {
  // Parsing ends at the help option, so the unknown --loud after it is not reported. The option
  // also works inside a group, as in -qh.
  for (const auto& args : std::vector<std::vector<const char*>>{
           {"-h"}, {"--help"}, {"--h"}, {"-qh"}, {"--quiet", "--help"}, {"--help", "--loud"}}) {
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse(args))) << shown(args);
  }
  // In the last case the argument "extra" would be a usage error by itself, but it comes after -V;
  // the printer before it does no harm.
  for (const auto& args : std::vector<std::vector<const char*>>{
           {"-V"}, {"--version"}, {"--vers"}, {"-p", "a", "-V", "extra"}}) {
    EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse(args))) << shown(args);
  }
  // Only the options come before the --.
  EXPECT_TRUE(std::holds_alternative<UsageError>(parse({"--", "--help"})));
}

}  // namespace
}  // namespace frame
