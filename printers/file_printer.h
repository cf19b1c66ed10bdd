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
//
// The behaviour and its words are file_printer.cpp's; the system calls are
// each system's own (file_printer_posix.cpp, file_printer_windows.cpp).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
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
  // Closes the report's file, which lets go of its lock.
  uint8_t end_job() override;
  std::vector<std::string> close() override;

 private:
  // Opens and locks the report's file; the status bits of a failure, or 0.
  uint8_t begin_job(PrinterClock::time_point deadline);
  uint8_t lock(PrinterClock::time_point deadline);
  uint8_t failed(uint8_t status, std::string reason);
  uint8_t no_reader_in_time();
  uint8_t write_timed_out();
  uint8_t write_failed(long error);
  WriteOutcome write_report(uint8_t byte, PrinterClock::time_point deadline);
  uint8_t see_report_read();
  void close_report_file();  // keeps the report, for a FIFO's next reader
  void drop_report();
  std::string cannot_open(long error) const;

  // The system's part. A system error is errno, or Windows' GetLastError().
  enum class LockTry { kTaken, kBusy, kNone };  // kNone: the file system has no locks
  long open_file() const;                       // 0, or the error
  bool awaits_reader(long open_error) const;    // a FIFO that nobody reads yet
  // What wakes a wait for a FIFO's reader: the path being opened.
  std::vector<Waker> watch_for_reader();
  void stop_watching_for_reader();
  bool is_regular_file() const;  // a disk file, which is locked
  LockTry try_lock();
  bool has_the_name() const;  // the open file is still the one the path names
  long long file_size() const;
  void cut_back(long long size);  // truncates the file to `size`
  bool is_fifo() const;
  static bool reader_gone(long error);  // a write's error: the FIFO has no reader
  bool fifo_reader_gone() const;        // the open FIFO has no reader now
  std::size_t pipe_unread() const;      // what the FIFO holds that nobody read
  WriteOutcome write(uint8_t byte, PrinterClock::time_point deadline);
  void close_file();
  std::string words_of(long error) const;
  std::string path_words() const;  // the path as the printer's words name it
  static uint8_t status_of(long error);

#ifdef _WIN32
  using Handle = void*;
  static inline const Handle kNoFile = reinterpret_cast<Handle>(-1);  // INVALID_HANDLE_VALUE
#else
  using Handle = int;
  static constexpr Handle kNoFile = -1;
  int reader_watch_ = -1;  // an inotify descriptor, while a reader is waited for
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
  bool fifo_ = false;                      // file_ is a FIFO
  std::string report_;                     // what the report has been, in a FIFO
  std::size_t in_file_ = 0;                // how much of that the open file had
  bool wrote_ = false;
  std::string failure_;
};

}  // namespace printers
