#pragma once
// Where the reports go, on any platform: the target named by --printer or
// RLCALC_PRINTER, and the order in which the default is chosen. What a
// target's kind is made into is the platform's own (make_printer).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace printers {

// How long a printer may keep the program waiting: for room to write a byte,
// for a reader or a lock, for a print job to finish.
inline constexpr std::chrono::milliseconds kPrinterTimeLimit = std::chrono::seconds(10);

// The file that takes the reports when no printer is named and the platform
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

// "none", "|COMMAND" or a path. Nothing when the text names no printer: it
// is empty, or its command is blanks only.
std::optional<PrinterTarget> parse_printer_target(std::string_view text);

// The platform's own printer, asked for only when nothing names one.
using PlatformPrinter = std::function<std::optional<PrinterTarget>()>;

// RLCALC_PRINTER names a command that is blanks only: the entry point says
// so and ends with the status of a usage error, as for --printer '|'.
struct PrinterTargetRefused {
  std::string message;  // for stderr, after "rlcalc: "
};

// The target of the reports: the option's (--printer), else the
// environment's (RLCALC_PRINTER), else the platform's own printer, else the
// default report file. An empty option or environment value counts as not
// given; an empty command in the environment is refused
// (PrinterTargetRefused).
PrinterTarget choose_printer_target(std::optional<std::string_view> option,
                                    std::optional<std::string_view> environment,
                                    const PlatformPrinter& platform_printer);

}  // namespace printers
