// What a --printer target names on Windows, and the printer without one.

#include "console/windows/print_target.h"

#include <gtest/gtest.h>

namespace console::windows {
namespace {

// The match is exact, so "office laser" in lower case is no printer and is parsed as a file name.
bool is_printer(std::string_view name) {
  return name == "Office Laser" || name == "\\\\server\\hall";
}

// The form must fit the whole text: "PRN" in either case is the default printer, but "prn.txt" is
// a file.
TEST(PrintTarget, EachKindByItsForm) {
  const std::pair<const char*, Target> cases[] = {
      {"none", {TargetKind::kNone, ""}},
      {"|copy con: nul", {TargetKind::kCommand, "copy con: nul"}},
      {"PRN", {TargetKind::kDefaultWindowsPrinter, ""}},
      {"prn", {TargetKind::kDefaultWindowsPrinter, ""}},
      {"Office Laser", {TargetKind::kWindowsPrinter, "Office Laser"}},
      {"\\\\server\\hall", {TargetKind::kWindowsPrinter, "\\\\server\\hall"}},
      {"office laser", {TargetKind::kFile, "office laser"}},
      {"C:\\reports\\rl.txt", {TargetKind::kFile, "C:\\reports\\rl.txt"}},
      {"prn.txt", {TargetKind::kFile, "prn.txt"}},
  };
  for (const auto& [text, target] : cases)
    EXPECT_EQ(parse_target(text, is_printer), target) << text;
}

TEST(PrintTarget, TheDefaultOrder) {
  const Target laser{TargetKind::kWindowsPrinter, "Office Laser"};
  const Target file{TargetKind::kFile, "rlcalc-report.txt"};
  EXPECT_EQ(default_target("|more", "Office Laser", is_printer),
            (Target{TargetKind::kCommand, "more"}));
  // A given text is parsed like any other target and wins over the printer name, even when it asks
  // for no printer.
  EXPECT_EQ(default_target("none", "Office Laser", is_printer), (Target{TargetKind::kNone, ""}));
  // An empty text counts as none given, so the choice falls to the named printer.
  EXPECT_EQ(default_target("", "Office Laser", is_printer), laser);
  EXPECT_EQ(default_target(std::nullopt, "Office Laser", is_printer), laser);
  // With neither a text nor a printer, the report goes to a fixed file name.
  EXPECT_EQ(default_target(std::nullopt, std::nullopt, is_printer), file);
}

}  // namespace
}  // namespace console::windows
