#include "printers/printers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/device/no_printer.h"
#include "printers/command_printer.h"
#include "printers/file_printer.h"

namespace printers {

std::unique_ptr<core::Printer> make_printer(const PrinterTarget& target,
                                            core::Interruption& interruption,
                                            std::chrono::milliseconds time_limit) {
  switch (target.kind) {
    case PrinterTarget::Kind::kCommand:
      return std::make_unique<CommandPrinter>(interruption, target.name, time_limit);
    case PrinterTarget::Kind::kFile:
      return std::make_unique<FilePrinter>(interruption, target.name, time_limit,
                                           target.named_at_end);
    case PrinterTarget::Kind::kNone:
      break;
  }
  return std::make_unique<core::NoPrinter>();
}

PrinterTarget program_printer_target(std::optional<std::string_view> option) {
  const char* environment = std::getenv("RLCALC_PRINTER");
  return choose_printer_target(
      option, environment ? std::optional<std::string_view>(environment) : std::nullopt,
      []() -> std::optional<PrinterTarget> {
        if (!lp_on_path()) return std::nullopt;
        return PrinterTarget{PrinterTarget::Kind::kCommand, "lp"};
      });
}

bool lp_on_path() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/lp";
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace printers
