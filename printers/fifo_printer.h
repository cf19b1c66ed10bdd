#pragma once
// A FIFO as the printer: the path names one when the program starts.
// POSIX's alone (fifo_printer.cpp). Each report is a print job of its own:
// the FIFO is opened at the report's first byte, and a reader is waited for
// when there is none yet; the report is handed over in writes of up to
// kWholeWrite bytes, the whole report in one when the program turns back to
// the screen, which a reader takes whole; the job is done once the reader
// has read all of it. The wait for a reader that reads slowly runs from the
// last byte it took.
//
// A reader that goes without reading any of the report (a reader loop's
// `cat`, between its end of file and its close) leaves it whole for the
// next reader, which is waited for in the same time.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "printers/printer_wait.h"
#include "printers/printers.h"

namespace printers {

class FifoPrinter : public core::Printer {
 public:
  FifoPrinter(core::Interruption& interruption, std::string path,
              std::chrono::milliseconds time_limit = kPrinterTimeLimit);
  ~FifoPrinter() override;
  FifoPrinter(const FifoPrinter&) = delete;
  FifoPrinter& operator=(const FifoPrinter&) = delete;

  // A FIFO nobody reads yet is there: its reader is waited for.
  bool available() const override;
  uint8_t send(uint8_t byte) override;
  // Hands what the open FIFO has not had of the report to it.
  uint8_t hand_over() override;
  uint8_t end_job() override;
  // A failure found once the whole report was handed over (a reader that
  // went before it read it all) is the last byte's.
  std::size_t taken() const override { return taken_; }
  std::vector<std::string> close() override;

 private:
  // Opens the FIFO, waiting for a reader until the deadline; the status bits
  // of a failure, or 0.
  uint8_t open_for_reader(PrinterClock::time_point deadline);
  // Waits for the reader to read the whole report.
  uint8_t see_report_read();
  // The reader went without reading any of the report: the next one gets it.
  uint8_t give_to_next_reader();
  uint8_t failed(uint8_t status, std::string reason);
  std::size_t unread() const;  // what the FIFO holds that nobody read
  bool reader_gone() const;
  void close_fifo();

  core::Interruption& interruption_;
  std::string path_;
  std::chrono::milliseconds time_limit_;
  mutable int fifo_ = -1;
  mutable std::string open_error_;
  bool in_job_ = false;
  std::string report_;       // the whole report, for a next reader
  std::size_t in_fifo_ = 0;  // how much of it the open FIFO had
  std::size_t taken_ = 0;    // how far the report got before a failure
  std::string failure_;
};

}  // namespace printers
