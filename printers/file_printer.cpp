#include "printers/file_printer.h"

#include <utility>

namespace printers {

FilePrinter::FilePrinter(core::Interruption& interruption, std::string path,
                         std::chrono::milliseconds time_limit, std::string named_at_end)
    : interruption_(interruption),
      path_(std::move(path)),
      time_limit_(time_limit),
      named_at_end_(std::move(named_at_end)) {}

FilePrinter::~FilePrinter() {
  close();
}

std::string FilePrinter::cannot_open(long error) const {
  return "cannot open " + path_ + ": " + words_of(error);
}

bool FilePrinter::available() const {
  if (!available_) {
    const long error = open_file();
    available_ = error == 0 || awaits_reader(error);
    if (!*available_) open_error_ = cannot_open(error);
  }
  return *available_;
}

uint8_t FilePrinter::failed(uint8_t status, std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return status;
}

uint8_t FilePrinter::begin_job(PrinterClock::time_point deadline) {
  for (;;) {
    if (file_ == kNoFile) {
      long error = 0;
      const WaitEnd opened = wait_until(
          interruption_,
          [&] {
            error = open_file();
            return error == 0 || !awaits_reader(error);
          },
          deadline);
      // A wait given up for a break or an end has nothing to say.
      if (opened == WaitEnd::kCutShort) return core::kPrinterTimeout;
      if (opened == WaitEnd::kTimedOut)
        return failed(core::kPrinterTimeout, "nobody opened " + path_ + " for reading in time");
      if (error != 0) return failed(status_of(error), cannot_open(error));
    }
    if (!is_regular_file()) break;
    if (const uint8_t status = lock(deadline)) return status;
    // Renamed or removed while the lock was waited for: the name's file, or
    // a new one, takes the report.
    if (has_the_name()) break;
    end_job();
  }
  in_job_ = true;
  return 0;
}

// A file system without locks takes the report unlocked.
uint8_t FilePrinter::lock(PrinterClock::time_point deadline) {
  const WaitEnd locked = wait_until(
      interruption_, [this] { return try_lock() != LockTry::kBusy; }, deadline);
  if (locked == WaitEnd::kDone) return 0;
  end_job();
  if (locked == WaitEnd::kCutShort) return core::kPrinterTimeout;
  return failed(core::kPrinterTimeout, path_ + " stayed locked by another program");
}

uint8_t FilePrinter::send(uint8_t byte) {
  const PrinterClock::time_point deadline = PrinterClock::now() + time_limit_;
  if (!in_job_) {
    if (const uint8_t status = begin_job(deadline)) return status;
  }
  const WriteOutcome outcome = write(byte, deadline);
  switch (outcome.end) {
    case WriteOutcome::End::kWritten:
      wrote_ = true;
      return 0;
    case WriteOutcome::End::kTimedOut:
      return failed(core::kPrinterTimeout, "writing to " + path_ + " timed out");
    case WriteOutcome::End::kFailed:
      return failed(status_of(outcome.error),
                    "cannot write to " + path_ + ": " + words_of(outcome.error));
    case WriteOutcome::End::kCutShort:
    case WriteOutcome::End::kGivenUp:  // nothing is waited for but room
      return core::kPrinterTimeout;
  }
  return core::kPrinterIoError;  // not reached: the switch names every end
}

uint8_t FilePrinter::end_job() {
  if (file_ != kNoFile) close_file();
  file_ = kNoFile;
  in_job_ = false;
  return 0;
}

std::vector<std::string> FilePrinter::close() {
  end_job();
  std::vector<std::string> said;
  if (!open_error_.empty()) said.push_back(std::exchange(open_error_, {}));
  if (!failure_.empty()) said.push_back(std::exchange(failure_, {}));
  if (!named_at_end_.empty() && std::exchange(wrote_, false))
    said.push_back("the report went to " + named_at_end_);
  return said;
}

}  // namespace printers
