#pragma once
// A file or a device as the printer. Each report is a print job of its own:
// the path is opened at the report's first byte and closed at its end, so a
// report goes to whatever has the name when it is printed, and a file that
// was removed or rotated away is created again. A regular file is held
// under an exclusive lock from the report's first byte to its end, so that
// programs appending to one file at once never mix their reports; a lock
// held by another program is waited for in the lock's own queue.
//
// The report is collected and handed over in writes of up to kWholeWrite
// bytes, the whole report in one. A write that goes only part of the way
// says how far the report got: a report that a regular file could not take
// whole is taken out again, as far as the file still ends with it.
//
// A path that cannot be opened has no printer behind it when the program
// starts (the first report raises Device Unavailable), and later is the
// failure of the report that found it so.
//
// The behaviour and its words are file_printer.cpp's; the system calls are
// each system's own (file_printer_posix.cpp, file_printer_windows.cpp).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/devices.h"
#include "printers/printer_wait.h"
#include "printers/printers.h"

namespace printers {

// The byte a report's lock is on, in every edition: far past any end a file
// reaches, so that it keeps out only those who take it too.
inline constexpr uint64_t kLockedByte = 0x7FFF'FFFF'FFFF'FFFE;

class FilePrinter : public core::Printer {
 public:
  // `named_at_end`, when not empty, is said at the end when a report went
  // to the file: "the report went to NAMED_AT_END". Its waits give up for
  // what `interruption` says.
  FilePrinter(core::Interruption& interruption, std::string path,
              std::chrono::milliseconds time_limit = kPrinterTimeLimit,
              std::string named_at_end = {});
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Opens the path at the first check, and keeps it open for the first
  // report; later checks give the same answer.
  bool available() const override;
  uint8_t send(uint8_t byte) override;
  // Hands over the rest of the report and closes its file, which lets go
  // of its lock.
  uint8_t end_job() override;
  std::vector<std::string> close() override;

 private:
  // Opens and locks the report's file; the status bits of a failure, or 0.
  uint8_t begin_job();
  uint8_t failed(uint8_t status, std::string reason);
  // Writes what the report has collected; the status bits of a failure.
  uint8_t hand_over();
  // Takes a failed report out of a regular file, when the file still ends
  // with all of it that went in.
  void take_out_report();
  void close_report_file();
  std::string cannot_open(long error) const;

  // The system's part. A system error is errno, or Windows' GetLastError().
  enum class Locked { kTaken, kTimedOut, kCutShort };
  long open_file() const;        // 0, or the error
  bool is_regular_file() const;  // a disk file, which is locked
  // Waits in the lock's queue until the deadline. A file system without
  // locks takes the report unlocked: kTaken.
  Locked lock(PrinterClock::time_point deadline);
  bool has_the_name() const;  // the open file is still the one the path names
  long long file_size() const;
  void cut_back(long long size);  // truncates the file to `size`
  WriteOutcome write(std::string_view bytes, std::size_t& written);
  void close_file();
  std::string words_of(long error) const;
  std::string path_words() const;  // the path as the printer's words name it
  static uint8_t status_of(long error);

#ifdef _WIN32
  using Handle = void*;
  static inline const Handle kNoFile = reinterpret_cast<Handle>(-1);  // INVALID_HANDLE_VALUE
  Handle lock_ = kNoFile;  // a lock that was waited for is this handle's
#else
  using Handle = int;
  static constexpr Handle kNoFile = -1;
#endif

  core::Interruption& interruption_;
  std::string path_;
  std::chrono::milliseconds time_limit_;
  std::string named_at_end_;
  // Set at the first check, which may be the const availability check.
  mutable std::optional<bool> available_;
  mutable std::string open_error_;
  mutable Handle file_ = kNoFile;
  bool in_job_ = false;  // file_ is the report's, locked when it is a regular file
  std::optional<long long> report_start_;  // where it began, in a regular file
  std::string report_;                     // collected, not yet written
  long long report_written_ = 0;           // how much of it went into the file
  bool wrote_ = false;
  std::string failure_;
  std::string left_in_place_;  // why a failed report was not taken out
};

}  // namespace printers
