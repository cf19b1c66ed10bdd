#pragma once
// The printers behind --printer TARGET on Windows: a file (appended), none,
// the standard input of a command run by cmd.exe, or a Windows printer,
// which takes each report as a raw job through the print spooler. The
// faults and statuses are those of the POSIX printers: a time-out, out of
// paper for a full disk, an I/O error for every other failure, with the
// reason kept for close().

#include <chrono>
#include <memory>
#include <string_view>

#include "console/devices.h"

namespace console::windows {

inline constexpr std::chrono::milliseconds kPrinterTimeLimit = std::chrono::seconds(10);

std::unique_ptr<Printer> make_printer(std::string_view target,
                                      std::chrono::milliseconds time_limit = kPrinterTimeLimit);

// RLCALC_PRINTER when it is set; else the default Windows printer when there
// is one; else the file rlcalc-report.txt in the current directory.
std::unique_ptr<Printer> make_default_printer(
    std::chrono::milliseconds time_limit = kPrinterTimeLimit);

}  // namespace console::windows
