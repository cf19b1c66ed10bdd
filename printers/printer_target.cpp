/*
 * Turns the text that names a printer into a target and settles which source of that text counts.
 * choose_printer_target() passes the option, then the environment, to parse_printer_target() and
 * takes the first target that comes back; platform_printer is called only when neither gives one.
 */
#include "printers/printer_target.h"

namespace printers {

std::optional<PrinterTarget> parse_printer_target(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text == "none") return PrinterTarget{PrinterTarget::Kind::kNone, {}};
  if (text.starts_with('|')) {
    const std::string_view command = text.substr(1);
    // Blanks are looked for but not trimmed: "| " gives nothing, while "| lp" gives the command "
    // lp".
    if (command.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) return std::nullopt;
    return PrinterTarget{PrinterTarget::Kind::kCommand, std::string(command)};
  }
  return PrinterTarget{PrinterTarget::Kind::kFile, std::string(text)};
}

PrinterTarget choose_printer_target(std::optional<std::string_view> option,
                                    std::optional<std::string_view> environment,
                                    const PlatformPrinter& platform_printer) {
  if (option) {
    if (std::optional<PrinterTarget> target = parse_printer_target(*option)) return *target;
  }
  if (environment) {
    if (std::optional<PrinterTarget> target = parse_printer_target(*environment)) return *target;
    // Text that is not empty and still gave no target can only be a '|' with nothing but blanks
    // after it.
    if (!environment->empty())
      throw PrinterTargetRefused{"RLCALC_PRINTER needs a COMMAND after '|'"};
  }
  if (std::optional<PrinterTarget> own = platform_printer()) return *own;
  return PrinterTarget{PrinterTarget::Kind::kFile, kDefaultReportFile, true};
}

}  // namespace printers
