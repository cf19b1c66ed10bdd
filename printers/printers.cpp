#include "printers/printers.h"

#include "core/device/no_printer.h"
#include "os/environment.h"
#include "printers/command_printer.h"
#include "printers/file_printer.h"

namespace printers {

std::optional<PrinterTarget> parse_printer_target(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text == "none") return PrinterTarget{PrinterTarget::Kind::kNone, {}};
  if (text.starts_with('|')) {
    const std::string_view command = text.substr(1);
    if (command.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) return std::nullopt;
    return PrinterTarget{PrinterTarget::Kind::kCommand, std::string(command)};
  }
  return PrinterTarget{PrinterTarget::Kind::kFile, std::string(text)};
}

PrinterTarget choose_printer_target(
    std::optional<std::string_view> option, std::optional<std::string_view> environment,
    const std::function<std::optional<PrinterTarget>()>& own_printer) {
  if (option) {
    if (std::optional<PrinterTarget> target = parse_printer_target(*option)) return *target;
  }
  if (environment) {
    if (std::optional<PrinterTarget> target = parse_printer_target(*environment)) return *target;
    if (!environment->empty())
      throw PrinterTargetRefused{"RLCALC_PRINTER needs a COMMAND after '|'"};
  }
  if (std::optional<PrinterTarget> own = own_printer()) return *own;
  return PrinterTarget{PrinterTarget::Kind::kFile, kDefaultReportFile, true};
}

PrinterTarget program_printer_target(std::optional<std::string_view> option) {
  const std::optional<std::string> environment = os::environment_variable("RLCALC_PRINTER");
  return choose_printer_target(
      option, environment ? std::optional<std::string_view>(*environment) : std::nullopt,
      own_printer);
}

std::unique_ptr<core::Printer> make_printer(const PrinterTarget& target,
                                            core::Interruption& interruption,
                                            std::chrono::milliseconds time_limit) {
  if (std::unique_ptr<core::Printer> printer = system_printer(target)) return printer;
  switch (target.kind) {
    case PrinterTarget::Kind::kNone:
      return std::make_unique<core::NoPrinter>();
    case PrinterTarget::Kind::kCommand:
      return std::make_unique<CommandPrinter>(interruption, target.name, time_limit);
    case PrinterTarget::Kind::kFile:
      return std::make_unique<FilePrinter>(interruption, target.name, time_limit,
                                           named_at_end(target));
  }
  return nullptr;  // not reached: the switch names every kind
}

}  // namespace printers
