/*
 * Sorts a target string into its kind and keeps the command, printer name or path that goes with
 * it. The first matching test wins, and whatever none of them claims is a file path. The caller
 * supplies the environment, the default printer and the printer lookup.
 */
#include "console/windows/print_target.h"

#include <algorithm>
#include <cctype>

namespace console::windows {
namespace {

bool same_word(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // The casts matter: toupper is undefined for a negative char.
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

Target parse_target(std::string_view target,
                    const std::function<bool(std::string_view)>& is_printer) {
  // Matched in this case only; "None" falls through to the later tests.
  if (target == "none") return {TargetKind::kNone, {}};
  if (target.starts_with('|')) return {TargetKind::kCommand, std::string(target.substr(1))};
  if (same_word(target, kDefaultPrinterWord)) return {TargetKind::kDefaultWindowsPrinter, {}};
  if (is_printer(target)) return {TargetKind::kWindowsPrinter, std::string(target)};
  return {TargetKind::kFile, std::string(target)};
}

Target default_target(const std::optional<std::string>& environment,
                      const std::optional<std::string>& default_printer,
                      const std::function<bool(std::string_view)>& is_printer) {
  if (environment && !environment->empty()) return parse_target(*environment, is_printer);
  // Taken as it is, without parsing, so a printer that happens to be called "none" still prints.
  if (default_printer) return {TargetKind::kWindowsPrinter, *default_printer};
  return {TargetKind::kFile, kDefaultReportFile};
}

}  // namespace console::windows
