#pragma once
// A file or a device as the printer. Each report is a print job of its own:
// the path is opened at the report's first byte and closed at its end, so a
// report goes to whatever has the name when it is printed, and a file that
// was removed or rotated away is created again. A regular file is held
// under an exclusive lock from the report's first byte to its end, so that
// programs appending to one file at once never mix their reports; the bytes
// still go out one by one, so a failure is met at the byte that found it.
//
// A FIFO that nobody reads yet is waited for, as a lock held by another
// program is. Any other path that cannot be opened has no printer behind it
// when the program starts (the first report raises Device Unavailable), and
// later is the failure of the report that found it so.

#include <chrono>
#include <optional>
#include <string>

#include "core/device/devices.h"
#include "printers/posix_io.h"
#include "printers/printer_target.h"

namespace printers {

class FilePrinter : public core::Printer {
 public:
  // With `named_at_end`, close() names the file when a report went there.
  // Its waits give up for what `interruption` says.
  FilePrinter(core::Interruption& interruption, std::string path,
              std::chrono::milliseconds time_limit = kPrinterTimeLimit, bool named_at_end = false);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Opens the path at the first check, and keeps it open for the first
  // report; later checks give the same answer.
  bool available() const override;
  uint8_t send(uint8_t byte) override;
  // Closes the report's file, which lets go of its lock.
  uint8_t end_job() override;
  std::string close() override;

 private:
  // Opens the path into fd_; the errno of a failure, or 0.
  int open_path() const;
  // A FIFO without a reader is opened once one comes.
  bool awaits_reader(int open_error) const;
  std::string cannot_open(int error) const;
  // Opens and locks the report's file; the status bits of a failure, or 0.
  uint8_t begin_job(PrinterClock::time_point deadline);
  uint8_t lock(PrinterClock::time_point deadline);
  uint8_t failed(uint8_t status, std::string reason);

  core::Interruption& interruption_;
  std::string path_;
  std::chrono::milliseconds time_limit_;
  bool named_at_end_;
  // Set at the first check, which may be the const availability check.
  mutable std::optional<bool> available_;
  mutable std::string open_error_;
  mutable int fd_ = -1;
  bool in_job_ = false;  // fd_ is the report's, locked when it is a regular file
  bool wrote_ = false;
  std::string failure_;
};

}  // namespace printers
