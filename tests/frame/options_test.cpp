#include "frame/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace frame {
namespace {

Command parse(std::vector<const char*> args) {
  args.insert(args.begin(), "rlcalc");
  return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(Options, AcceptsThePrinterInBothSpellingsAndQuiet) {
  const struct {
    std::vector<const char*> args;
    std::optional<std::string> printer;
    bool quiet;
  } cases[] = {
      {{}, std::nullopt, false},
      {{"--quiet"}, std::nullopt, true},
      {{"--printer", "out.txt"}, "out.txt", false},
      {{"--printer=|lp -d office", "--quiet"}, "|lp -d office", true},
      {{"--printer", "none", "--printer", "b"}, "b", false},
  };
  for (const auto& c : cases) {
    const Command command = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(command));
    EXPECT_EQ(std::get<Options>(command).printer, c.printer);
    EXPECT_EQ(std::get<Options>(command).quiet, c.quiet);
  }
}

TEST(Options, RefusesWhatItDoesNotKnow) {
  for (const auto& args : std::vector<std::vector<const char*>>{
           {"--printer"}, {"--printer="}, {"--loud"}, {"file"}, {"-q"}}) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(parse(args))) << args[0];
  }
}

TEST(Options, HelpAndVersionWinOverTheRest) {
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--quiet", "--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"--version"})));
}

}  // namespace
}  // namespace frame
