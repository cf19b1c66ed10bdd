#pragma once
// The real printers behind --printer TARGET: a file or device, the standard
// input of a command, or none. Each byte's outcome becomes the status bits of
// a parallel printer: a write that cannot finish in time is a time-out, a full
// disk or a file-size limit is out of paper, and every other failure is an
// I/O error. A failure's reason is kept for close(), which the program prints
// on stderr once it has handed the terminal back.

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices.h"

namespace console {

inline constexpr std::chrono::milliseconds kPrinterTimeLimit = std::chrono::seconds(10);

// The file that takes the reports when no target is given and there is no lp.
inline constexpr const char* kDefaultReportFile = "rlcalc-report.txt";

// A file or a device, opened for appending at its first use; a file is
// created if missing. A FIFO that nobody reads yet is opened at the first byte
// instead. Unavailable when the path cannot be opened. With `announce`, close()
// names the file when something was written to it.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path, std::chrono::milliseconds time_limit = kPrinterTimeLimit,
                       bool announce = false);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  bool available() const override;
  uint8_t send(uint8_t byte) override;
  std::string close() override;

 private:
  enum class State { kUnopened, kOpen, kAwaitingReader, kUnavailable, kClosed };

  // Moves on from kUnopened or kAwaitingReader as far as the path allows.
  void open_path() const;
  uint8_t failed(uint8_t status, std::string reason);

  std::string path_;
  std::chrono::milliseconds time_limit_;
  bool announce_;
  // Opened at the first use, which may be the const availability check.
  mutable State state_ = State::kUnopened;
  mutable int fd_ = -1;
  mutable std::string open_error_;
  bool wrote_ = false;
  std::string failure_;
};

// A command run by the shell for each report: it starts at the report's first
// byte, gets the bytes on its standard input, and its input is closed at
// end_job(). Its output is discarded; its error output is kept for the
// message of a failed job.
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command,
                          std::chrono::milliseconds time_limit = kPrinterTimeLimit,
                          std::string shell = "/bin/sh");
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  // Closes the job's input and waits for the command, at most the time limit;
  // one still running then is ended with its whole process group. A non-zero
  // exit or a death by a signal is an I/O error, a command still running a
  // time-out.
  uint8_t end_job() override;
  // Ends a job still under way the same way; says how the jobs failed.
  std::string close() override;

 private:
  void start();
  std::string error_output() const;

  std::string command_;
  std::chrono::milliseconds time_limit_;
  std::string shell_;
  bool running_ = false;
  bool startable_ = true;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::FILE* errors_ = nullptr;
  std::vector<std::string> failures_;
};

// "none", "|COMMAND" or a path.
std::unique_ptr<Printer> make_printer(std::string_view target,
                                      std::chrono::milliseconds time_limit = kPrinterTimeLimit);

// The printer without --printer: the target in RLCALC_PRINTER when it is set;
// otherwise |lp when an lp command is on PATH, else the file
// rlcalc-report.txt in the current directory, named on stderr at the end
// when a report went there. PATH is searched only when RLCALC_PRINTER is not
// set.
std::unique_ptr<Printer> make_default_printer(
    std::chrono::milliseconds time_limit = kPrinterTimeLimit);

// True when PATH holds an executable lp.
bool lp_on_path();

}  // namespace console
