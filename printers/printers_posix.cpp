/*
 * Supplies what POSIX adds to the choice of a printer: lp as the default command, and a printer of
 * its own for a FIFO.
 */
#include <sys/stat.h>

#include "printers/fifo_printer.h"
#include "printers/lp.h"
#include "printers/printers.h"

namespace printers {

std::optional<PrinterTarget> own_printer() {
  if (!lp_on_path() || !spooler_has_default_destination()) return std::nullopt;
  return PrinterTarget{PrinterTarget::Kind::kCommand, "lp"};
}

// A path that is a FIFO when the program starts is a FIFO's printer.
std::unique_ptr<core::Printer> system_printer(const PrinterTarget& target,
                                              core::Interruption& interruption,
                                              std::chrono::milliseconds time_limit) {
  struct stat info;
  // stat() follows symbolic links, so a link to a FIFO counts; a path that does not exist yet
  // fails here and is left to the FilePrinter.
  if (target.kind == PrinterTarget::Kind::kFile && stat(target.name.c_str(), &info) == 0 &&
      S_ISFIFO(info.st_mode))
    return std::make_unique<FifoPrinter>(interruption, target.name, time_limit);
  return nullptr;
}

std::string named_at_end(const PrinterTarget& target) {
  return target.named_at_end ? target.name : std::string();
}

}  // namespace printers
