#pragma once
// The Windows printers among the targets of printers/printers.h: a target
// that would be a file's path names a Windows printer instead when it is
// PRN, the default printer, or the name of an installed printer. Plain C++,
// so that it is tested natively.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "printers/printers.h"

namespace printers::windows {

// The word for the default Windows printer: the name DOS gave the printer,
// which no file on Windows can have. Any case.
inline constexpr std::string_view kDefaultPrinterWord = "PRN";

// The DOS device that a path names as Windows reads it, in capitals ("COM1"),
// or nothing. A device's name is one of CON, PRN, AUX, NUL, COM1 to COM9 and
// LPT1 to LPT9 in any case, as the path's last part, with or without a colon
// or an extension ("nul.txt", "C:\temp\lpt1:"); and every path in the
// device folder (\\.\COM10) names a device. A UNC path names none.
std::optional<std::string> dos_device(std::string_view path);

// The name of the Windows printer that the target names, or nullopt when it
// names none: PRN in any of its device forms names the default printer, and
// PRN without a default printer names one without a name, which is
// unavailable.
std::optional<std::string> windows_printer(const PrinterTarget& target,
                                           const std::function<bool(std::string_view)>& is_printer,
                                           const std::optional<std::string>& default_printer);

// What stderr says at the end of a file target that took a report, or
// nothing: the default report file, which nobody named, and a name that is
// no installed printer's yet does not look like a file's either (it has no
// folder, drive or extension, and is no device's), which may have been meant
// for a printer.
std::string file_named_at_end(const PrinterTarget& target);

}  // namespace printers::windows
