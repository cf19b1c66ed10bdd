/*
 * Turns the text that names a printer into a target, and the target into a printer object. The
 * option, the environment, the system's own printer and the default file are tried in that order,
 * and the first that gives a target ends the search. make_printer() then offers the target to the
 * system's kinds before it falls back on the general class for its kind.
 */
#include "printers/printers.h"

#include "os/environment.h"
#include "printers/command_printer.h"
#include "printers/file_printer.h"
#include "printers/no_printer.h"

namespace printers {

std::variant<PrinterTarget, TargetRefusal> parse_printer_target(std::string_view text) {
  if (text.empty()) return TargetRefusal{"needs a TARGET"};
  if (text == "none") return PrinterTarget{PrinterTarget::Kind::kNone, {}};
  // Only the bar is taken off: "| lp -s" gives the command " lp -s", blank included.
  if (text.starts_with('|')) {
    const std::string_view command = text.substr(1);
    if (command.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos)
      return TargetRefusal{"needs a COMMAND after '|'"};
    return PrinterTarget{PrinterTarget::Kind::kCommand, std::string(command)};
  }
  return PrinterTarget{PrinterTarget::Kind::kFile, std::string(text)};
}

PrinterTarget choose_printer_target(
    std::optional<std::string_view> option, std::optional<std::string_view> environment,
    const std::function<std::optional<PrinterTarget>()>& own_printer) {
  // An empty option parses to a refusal, which is not thrown here, so the choice moves on to the
  // environment.
  if (option) {
    const std::variant<PrinterTarget, TargetRefusal> parsed = parse_printer_target(*option);
    if (const auto* target = std::get_if<PrinterTarget>(&parsed)) return *target;
  }
  // Emptiness is tested before parsing, since the parser refuses empty text and a refusal here
  // throws.
  if (environment && !environment->empty()) {
    const std::variant<PrinterTarget, TargetRefusal> parsed = parse_printer_target(*environment);
    if (const auto* refusal = std::get_if<TargetRefusal>(&parsed))
      throw PrinterTargetRefused{"RLCALC_PRINTER " + refusal->words};
    return std::get<PrinterTarget>(parsed);
  }
  if (std::optional<PrinterTarget> own = own_printer()) return *own;
  return PrinterTarget{PrinterTarget::Kind::kFile, kDefaultReportFile, true};
}

PrinterTarget program_printer_target(std::optional<std::string_view> option) {
  const std::optional<std::string> environment = os::environment_variable("RLCALC_PRINTER");
  // The view points into the local string, which outlives the call; the target returned owns its
  // name.
  return choose_printer_target(
      option, environment ? std::optional<std::string_view>(*environment) : std::nullopt,
      own_printer);
}

std::unique_ptr<core::Printer> make_printer(const PrinterTarget& target,
                                            core::Interruption& interruption,
                                            std::chrono::milliseconds time_limit) {
  // This must come before the switch: a FIFO or an installed Windows printer also arrives as
  // kFile, and would otherwise get a FilePrinter.
  if (std::unique_ptr<core::Printer> printer = system_printer(target, interruption, time_limit))
    return printer;
  switch (target.kind) {
    case PrinterTarget::Kind::kNone:
      return std::make_unique<NoPrinter>();
    case PrinterTarget::Kind::kCommand:
      return std::make_unique<CommandPrinter>(interruption, target.name, time_limit);
    case PrinterTarget::Kind::kFile:
      return std::make_unique<FilePrinter>(interruption, target.name, time_limit,
                                           named_at_end(target));
  }
  return nullptr;  // not reached: the switch names every kind
}

}  // namespace printers
