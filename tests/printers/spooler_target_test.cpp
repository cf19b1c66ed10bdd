// Which targets name a Windows printer, and the printer taken without one.

#include "printers/spooler_target.h"

#include <gtest/gtest.h>

namespace printers::windows {
namespace {

bool is_printer(std::string_view name) {
  return name == "Office Laser" || name == "\\\\server\\hall";
}

std::optional<std::string> printer_of(std::optional<std::string_view> option,
                                      std::optional<std::string_view> environment,
                                      const std::optional<std::string>& default_printer) {
  const PrinterTarget target =
      choose_printer_target(option, environment, [&]() -> std::optional<PrinterTarget> {
        if (!default_printer) return std::nullopt;
        return PrinterTarget{PrinterTarget::Kind::kFile, *default_printer};
      });
  return windows_printer(target, is_printer, default_printer);
}

TEST(WindowsPrinter, NamedByPrnOrByAnInstalledPrintersName) {
  const std::optional<std::string> laser = "Office Laser";
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"PRN", laser},
      {"prn", laser},
      {"Office Laser", laser},
      {"\\\\server\\hall", "\\\\server\\hall"},
      {"office laser", std::nullopt},  // a file
      {"prn.txt", std::nullopt},
      {"C:\\reports\\rl.txt", std::nullopt},
      {"|PRN", std::nullopt},
      {"none", std::nullopt},
  };
  for (const auto& [text, printer] : cases) EXPECT_EQ(printer_of(text, {}, laser), printer) << text;
  EXPECT_EQ(printer_of("PRN", {}, std::nullopt), "") << "no default printer";
}

TEST(WindowsPrinter, TheDefaultOrder) {
  const std::optional<std::string> laser = "Office Laser";
  EXPECT_EQ(printer_of({}, "|more", laser), std::nullopt);
  EXPECT_EQ(printer_of({}, "\\\\server\\hall", laser), "\\\\server\\hall");
  EXPECT_EQ(printer_of({}, "", laser), laser);
  EXPECT_EQ(printer_of({}, {}, laser), laser);
  // Without a default printer, the report file, which is no printer.
  EXPECT_EQ(printer_of({}, {}, std::nullopt), std::nullopt);
  EXPECT_EQ(printer_of({}, {}, "rlcalc-report.txt"), "rlcalc-report.txt")
      << "a printer of that name is a printer";
}

TEST(WindowsPrinter, AFileIsNamedAtTheEndWhenItsNameLooksLikeAPrintersOrNobodyGaveIt) {
  using Kind = PrinterTarget::Kind;
  const std::pair<PrinterTarget, std::string> cases[] = {
      {{Kind::kFile, "HP LaserJet"}, "HP LaserJet, a file: no printer of that name is installed"},
      {{Kind::kFile, "reports.txt"}, ""},
      {{Kind::kFile, "C:\\reports\\rl"}, ""},
      {{Kind::kFile, "logs/rl"}, ""},
      {{Kind::kFile, "COM1:"}, ""},
      {{Kind::kFile, "NUL"}, ""},
      {{Kind::kFile, "aux"}, ""},
      {{Kind::kFile, "Com1"}, ""},
      {{Kind::kFile, "LPT9"}, ""},
      {{Kind::kFile, kDefaultReportFile, true}, kDefaultReportFile},
  };
  for (const auto& [target, named] : cases)
    EXPECT_EQ(file_named_at_end(target), named) << target.name;
}

TEST(WindowsPrinter, TheDosDevicesAreKnownByTheirNames) {
  for (const char* device : {"CON", "aux", "NUL", "nul:", "COM1", "com9", "LPT1", "Lpt3:"})
    EXPECT_TRUE(is_dos_device(device)) << device;
  for (const char* other : {"", "NULL", "COM", "COM0", "COM10", "LPT", "LPTX", "PRN", "report.txt",
                            "C:\\NUL", "CONSOLE"})
    EXPECT_FALSE(is_dos_device(other)) << other;
}

}  // namespace
}  // namespace printers::windows
