#pragma once
// What a --printer target names on Windows, and the printer taken without
// one. Plain C++, so that it is tested natively.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace console::windows {

// The word for the default Windows printer: the name DOS gave the printer,
// which no file on Windows can have.
inline constexpr std::string_view kDefaultPrinterWord = "PRN";
inline constexpr const char* kDefaultReportFile = "rlcalc-report.txt";

enum class TargetKind { kNone, kCommand, kWindowsPrinter, kDefaultWindowsPrinter, kFile };

struct Target {
  TargetKind kind;
  std::string name;  // the command, the printer's name or the file's path
  friend bool operator==(const Target&, const Target&) = default;
};

// "none", "|COMMAND", PRN in any case, the name of an installed printer, or
// a path.
Target parse_target(std::string_view target,
                    const std::function<bool(std::string_view)>& is_printer);

// Without --printer: the target in RLCALC_PRINTER when it is set and not
// empty; else the default Windows printer when there is one; else the report
// file in the current directory.
Target default_target(const std::optional<std::string>& environment,
                      const std::optional<std::string>& default_printer,
                      const std::function<bool(std::string_view)>& is_printer);

}  // namespace console::windows
