// Which targets name a Windows printer, and the printer taken without one.

#include "printers/spooler_target.h"

#include <gtest/gtest.h>

namespace printers::windows {
namespace {

// Takes the place of a query for installed printers. The match is exact and case-sensitive, which
// is why "office laser" counts as a file in the cases below.
bool is_printer(std::string_view name) {
  return name == "Office Laser" || name == "\\\\server\\hall";
}

// Runs the two steps in sequence: the choice of a target, then the test of whether that target is
// a printer. The result is the printer's name, or nullopt when the target is something else.
std::optional<std::string> printer_of(std::optional<std::string_view> option,
                                      std::optional<std::string_view> environment,
                                      const std::optional<std::string>& default_printer) {
  const PrinterTarget target =
      choose_printer_target(option, environment, [&]() -> std::optional<PrinterTarget> {
        // Returning nullopt here lets the choice fall through to the report file.
        if (!default_printer) return std::nullopt;
        // The default printer goes in as a plain kFile target, so windows_printer has to recognise
        // it by its name alone.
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
      {"PRN:", laser},
      {"prn.txt", laser},
      {"C:\\reports\\Prn", laser},
      {"\\\\.\\PRN", laser},
      {"office laser", std::nullopt},  // a file
      {"prn1", std::nullopt},
      {"\\\\server\\share\\PRN", std::nullopt},
      {"C:\\reports\\rl.txt", std::nullopt},
      {"|PRN", std::nullopt},
      {"none", std::nullopt},
  };
  for (const auto& [text, printer] : cases) EXPECT_EQ(printer_of(text, {}, laser), printer) << text;
  // PRN without a default printer still gives an engaged optional, so it stays distinct from
  // nullopt, which means no printer at all.
  EXPECT_EQ(printer_of("PRN", {}, std::nullopt), "") << "no default printer";
}

TEST(WindowsPrinter, TheDefaultOrder) {
  const std::optional<std::string> laser = "Office Laser";
  // The environment outranks the default printer: "|more" is taken although a laser is available,
  // and a pipe is no printer.
  EXPECT_EQ(printer_of({}, "|more", laser), std::nullopt);
  EXPECT_EQ(printer_of({}, "\\\\server\\hall", laser), "\\\\server\\hall");
  EXPECT_EQ(printer_of({}, "", laser), laser);
  EXPECT_EQ(printer_of({}, {}, laser), laser);
  // Without a default printer, the report file, which is no printer.
  EXPECT_EQ(printer_of({}, {}, std::nullopt), std::nullopt);
  // is_printer rejects this name, so only its match with default_printer makes it a printer.
  EXPECT_EQ(printer_of({}, {}, "rlcalc-report.txt"), "rlcalc-report.txt")
      << "a printer of that name is a printer";
}

TEST(WindowsPrinter, AFileIsNamedAtTheEndWhenItsNameLooksLikeAPrintersOrNobodyGaveIt) {
  using Kind = PrinterTarget::Kind;
  // An empty second string means nothing is said at the end. A dot, a slash or a device name keeps
  // a target quiet: LPT9 is a device, but COM10 is not and gets the notice. The last target has an
  // extension and is named all the same, because its third field is true.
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
      {{Kind::kFile, "COM10"}, "COM10, a file: no printer of that name is installed"},
      {{Kind::kFile, kDefaultReportFile, true}, kDefaultReportFile},
  };
  for (const auto& [target, named] : cases)
    EXPECT_EQ(file_named_at_end(target), named) << target.name;
}

// The device names as Windows reads them: the last part of a path, any case,
// up to a colon or an extension and without the blanks before it.
TEST(DosDevice, NamedAsWindowsReadsThem) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"NUL", "NUL"},
      {"nul", "NUL"},
      {"Nul:", "NUL"},
      {"nul.txt", "NUL"},
      {"NUL .tar.gz", "NUL"},
      {"con", "CON"},
      {"AUX", "AUX"},
      {"com1", "COM1"},
      {"COM9:", "COM9"},
      {"COM\u00B9", "COM\u00B9"},
      {"lpt3.prn", "LPT3"},
      {"C:\\temp\\LPT1", "LPT1"},
      {"C:nul", "NUL"},
      {"logs/com2", "COM2"},
      {"\\\\.\\COM10", "COM10"},
      {"//./lpt1", "LPT1"},
      {"COM0", std::nullopt},
      {"COM10", std::nullopt},
      {"LPT", std::nullopt},
      {"LPTX", std::nullopt},
      {"NULL", std::nullopt},
      {"CONSOLE", std::nullopt},
      {"report.txt", std::nullopt},
      {"xnul", std::nullopt},
      {"nul\\report.txt", std::nullopt},
      {"\\\\server\\share\\NUL", std::nullopt},
      {"\\\\?\\C:\\NUL", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [path, device] : cases) EXPECT_EQ(dos_device(path), device) << path;
}

}  // namespace
}  // namespace printers::windows
