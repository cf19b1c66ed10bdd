/*
 * Checks how a printer target is read from text and how one is chosen from several sources.
 * parse_printer_target gives either a target or a refusal with its reason, and
 * choose_printer_target goes through the option, the environment and a platform callback in turn.
 * The tables pair inputs with expected results. The callbacks also record whether they were
 * called, so the tests see where the search stopped as well as what it chose.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <variant>

#include "printers/printers.h"

namespace printers {
namespace {

using Kind = PrinterTarget::Kind;

TEST(PrinterTarget, TheTextNamesNoneACommandOrAPath) {
  struct Case {
    std::string_view text;
    std::variant<PrinterTarget, TargetRefusal> target;
  };
  // Only the exact text "none" means no printer; a capital or a trailing space makes it a file
  // name. A '|' counts only as the first character, and the rest is kept as written: "| cat" gives
  // " cat", with its space. A command of nothing but white space is refused.
  const Case cases[] = {
      {"none", PrinterTarget{Kind::kNone, ""}},
      {"|lp -d office", PrinterTarget{Kind::kCommand, "lp -d office"}},
      {"| cat", PrinterTarget{Kind::kCommand, " cat"}},
      {"/dev/usb/lp0", PrinterTarget{Kind::kFile, "/dev/usb/lp0"}},
      {"None", PrinterTarget{Kind::kFile, "None"}},
      {"none ", PrinterTarget{Kind::kFile, "none "}},
      {"a|b", PrinterTarget{Kind::kFile, "a|b"}},
      {"", TargetRefusal{"needs a TARGET"}},
      {"|", TargetRefusal{"needs a COMMAND after '|'"}},
      {"| ", TargetRefusal{"needs a COMMAND after '|'"}},
      {"|\t \n", TargetRefusal{"needs a COMMAND after '|'"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_printer_target(c.text), c.target) << c.text;
}

TEST(PrinterTarget, TheDefaultIsTheOptionThenTheEnvironmentThenThePlatformsThenTheFile) {
  const PrinterTarget platform{Kind::kCommand, "lp"};
  const PrinterTarget report_file{Kind::kFile, kDefaultReportFile, true};
  struct Case {
    std::optional<std::string_view> option;
    std::optional<std::string_view> environment;
    bool platform_has_one;
    PrinterTarget chosen;
    bool platform_asked;
  };
  // An empty environment value counts as unset and goes on to the platform, although the parser
  // refuses empty text. A value of "none" is a real choice and ends the search.
  const Case cases[] = {
      {"a.txt", "|env", true, {Kind::kFile, "a.txt"}, false},
      {"none", "|env", true, {Kind::kNone, ""}, false},
      {std::nullopt, "|env", true, {Kind::kCommand, "env"}, false},
      {std::nullopt, "none", true, {Kind::kNone, ""}, false},
      {std::nullopt, std::nullopt, true, platform, true},
      {std::nullopt, "", true, platform, true},
      {std::nullopt, std::nullopt, false, report_file, true},
      {std::nullopt, "", false, report_file, true},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so that an earlier row's call cannot count for this one.
    bool asked = false;
    const PrinterTarget chosen =
        choose_printer_target(c.option, c.environment, [&]() -> std::optional<PrinterTarget> {
          asked = true;
          if (!c.platform_has_one) return std::nullopt;
          return platform;
        });
    // "-" stands for an absent value, which keeps it apart from an empty one in a failure's text.
    const std::string shown =
        std::string(c.option.value_or("-")) + " " + std::string(c.environment.value_or("-"));
    EXPECT_EQ(chosen, c.chosen) << shown;
    EXPECT_EQ(asked, c.platform_asked) << shown;
  }
}

TEST(PrinterTarget, AnEmptyCommandInTheEnvironmentIsRefused) {
  for (const std::string_view environment : {"|", "| ", "|\t"}) {
    bool asked = false;
    try {
      choose_printer_target(std::nullopt, environment, [&]() -> std::optional<PrinterTarget> {
        asked = true;
        return std::nullopt;
      });
      ADD_FAILURE() << "accepted '" << environment << "'";
    } catch (const PrinterTargetRefused& refused) {
      // The parser's refusal text, with the variable's name put before it to show where the bad
      // value came from.
      EXPECT_EQ(refused.message, "RLCALC_PRINTER needs a COMMAND after '|'");
    }
    // The refusal comes before the platform is asked, so a bad value is not passed over for a
    // default.
    EXPECT_FALSE(asked) << environment;
  }
  // The option, when given, is taken without a look at the environment.
  EXPECT_EQ(choose_printer_target("none", "|", [] { return std::optional<PrinterTarget>(); }),
            (PrinterTarget{Kind::kNone, ""}));
}

}  // namespace
}  // namespace printers
