#pragma once
// Where the reports go, on every system: the target named by --printer or
// RLCALC_PRINTER, the order in which the default is chosen, and the printer
// each kind of target is made into. Each kind is one class behind one
// header, its system calls in per-system files: a file or a device
// (file_printer.h), the standard input of a command (command_printer.h), or
// none (no_printer.h); and each system's own kinds: a FIFO (POSIX,
// fifo_printer.h), a Windows printer (spooler_printer.h).
//
// Each byte's outcome becomes the status bits of a parallel printer: a write
// that cannot finish in time is a time-out, a full disk or a file-size limit
// is out of paper, and every other failure is an I/O error. A failure's
// reason is kept for close(), which the program prints on stderr once it has
// handed the screen back.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/device/devices.h"
#include "core/device/interruption.h"

namespace printers {

// How long a printer may keep the program waiting: for room to write a byte,
// for a reader or a lock, for a print job to finish.
inline constexpr std::chrono::milliseconds kPrinterTimeLimit = std::chrono::seconds(10);

// The file that takes the reports when no printer is named and the system
// has none of its own.
inline constexpr const char* kDefaultReportFile = "rlcalc-report.txt";

struct PrinterTarget {
  enum class Kind {
    kNone,     // "none": no printer; the first report raises Device Unavailable
    kCommand,  // "|COMMAND": each report on the standard input of a command
    kFile,     // anything else: a file or device path, appended to
  };
  Kind kind = Kind::kNone;
  std::string name;  // the command or the path
  // The file is named on stderr at the end when a report went there: the
  // default report file, which nobody named.
  bool named_at_end = false;

  friend bool operator==(const PrinterTarget&, const PrinterTarget&) = default;
};

// Why a target's text names no printer, in words that follow the name of
// where the text came from: "needs a COMMAND after '|'".
struct TargetRefusal {
  std::string words;
  friend bool operator==(const TargetRefusal&, const TargetRefusal&) = default;
};

// "none", "|COMMAND" or a path; refused when the text is empty, or its
// command is blanks only.
std::variant<PrinterTarget, TargetRefusal> parse_printer_target(std::string_view text);

// RLCALC_PRINTER names no printer: the program says why, and ends with the
// status of a usage error, as for --printer '|'.
struct PrinterTargetRefused {
  std::string message;  // for stderr
};

// The target of the reports: the option's (--printer), else the
// environment's (RLCALC_PRINTER), else the system's own printer, else the
// default report file. An empty option or environment value counts as not
// given; any other text in the environment that names no printer is
// refused (PrinterTargetRefused).
PrinterTarget choose_printer_target(
    std::optional<std::string_view> option, std::optional<std::string_view> environment,
    const std::function<std::optional<PrinterTarget>()>& own_printer);

// The target of the program's printer, chosen as choose_printer_target()
// says from the option and RLCALC_PRINTER. The system's own printer is
// looked for only when nothing names one. Throws PrinterTargetRefused.
PrinterTarget program_printer_target(std::optional<std::string_view> option);

// The printer of a target: the system's printer that it names, else its
// kind's. Its waits give up for what `interruption` (the console's) says.
std::unique_ptr<core::Printer> make_printer(
    const PrinterTarget& target, core::Interruption& interruption,
    std::chrono::milliseconds time_limit = kPrinterTimeLimit);

// What each system adds (printers_posix.cpp, printers_windows.cpp).

// The system's own printer, asked for only when nothing names one: |lp when
// an lp command is on PATH and the spooler has a default destination; the
// default Windows printer.
std::optional<PrinterTarget> own_printer();
// The printer of the system's own kind that a target names, or nullptr: a
// FIFO on POSIX; on Windows, PRN and the names of the installed printers.
std::unique_ptr<core::Printer> system_printer(const PrinterTarget& target,
                                              core::Interruption& interruption,
                                              std::chrono::milliseconds time_limit);
// What a file target's printer says at the end when a report went to it
// ("the report went to ..."), or nothing.
std::string named_at_end(const PrinterTarget& target);

}  // namespace printers
