#pragma once
// The printers of a POSIX system, one kind a file: a file or device
// (file_printer.h), the standard input of a command (command_printer.h), or
// none (no_printer.h). Each byte's outcome becomes the status bits of a
// parallel printer: a write that cannot finish in time is a time-out, a full
// disk or a file-size limit is out of paper, and every other failure is an
// I/O error. A failure's reason is kept for close(), which the program prints
// on stderr once it has handed the terminal back.

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "printers/printer_target.h"

namespace printers {

// Its waits give up for what `interruption` (the console's) says.
std::unique_ptr<core::Printer> make_printer(
    const PrinterTarget& target, core::Interruption& interruption,
    std::chrono::milliseconds time_limit = kPrinterTimeLimit);

// The target of the program's printer: that of --printer when it is given,
// chosen as choose_printer_target() says, this system's own printer being
// |lp when an lp command is on PATH. PATH is searched only when nothing names
// a printer.
PrinterTarget program_printer_target(std::optional<std::string_view> option);

// True when PATH holds an executable lp.
bool lp_on_path();

}  // namespace printers
