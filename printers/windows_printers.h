#pragma once
// The printers behind --printer TARGET on Windows: a file (appended), none,
// the standard input of a command run by cmd.exe, or a Windows printer,
// which takes each report as a raw job through the print spooler. The
// faults and statuses are those of the POSIX printers: a time-out, out of
// paper for a full disk, an I/O error for every other failure, with the
// reason kept for close().

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "printers/printer_target.h"

namespace printers::windows {

// The target of the program's printer: that of --printer when it is given,
// chosen as choose_printer_target() says, this system's own printer being
// the default Windows printer when there is one.
PrinterTarget program_printer_target(std::optional<std::string_view> option);

// Its waits give up for what `interruption` (the console's) says.
std::unique_ptr<core::Printer> make_printer(
    const PrinterTarget& target, core::Interruption& interruption,
    std::chrono::milliseconds time_limit = kPrinterTimeLimit);

}  // namespace printers::windows
