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
  return "cannot open " + path_words() + ": " + words_of(error);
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

uint8_t FilePrinter::no_reader_in_time() {
  return failed(core::kPrinterTimeout, "nobody opened " + path_words() + " for reading in time");
}

uint8_t FilePrinter::write_timed_out() {
  return failed(core::kPrinterTimeout, "writing to " + path_words() + " timed out");
}

uint8_t FilePrinter::write_failed(long error) {
  return failed(status_of(error), "cannot write to " + path_words() + ": " + words_of(error));
}

uint8_t FilePrinter::begin_job(PrinterClock::time_point deadline) {
  for (;;) {
    if (file_ == kNoFile) {
      long error = open_file();
      if (error != 0 && awaits_reader(error)) {
        // With a watch, nothing but the watch needs looking at.
        const std::vector<Waker> watch = watch_for_reader();
        const WaitEnd opened = wait_until(
            interruption_,
            [&] {
              error = open_file();
              return error == 0 || !awaits_reader(error);
            },
            deadline, watch, watch.empty() ? kRestStep : time_limit_);
        stop_watching_for_reader();
        // A wait given up for a break or an end has nothing to say.
        if (opened == WaitEnd::kCutShort) return core::kPrinterTimeout;
        if (opened == WaitEnd::kTimedOut) return no_reader_in_time();
      }
      if (error != 0) return failed(status_of(error), cannot_open(error));
    }
    if (!is_regular_file()) {
      fifo_ = is_fifo();
      break;
    }
    if (const uint8_t status = lock(deadline)) return status;
    // Renamed or removed while the lock was waited for: the name's file, or
    // a new one, takes the report.
    if (has_the_name()) {
      report_start_ = file_size();
      break;
    }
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
  return failed(core::kPrinterTimeout, path_words() + " stayed locked by another program");
}

uint8_t FilePrinter::send(uint8_t byte) {
  const PrinterClock::time_point deadline = PrinterClock::now() + time_limit_;
  WriteOutcome outcome;
  for (;;) {
    if (!in_job_) {
      if (const uint8_t status = begin_job(deadline)) return status;
    }
    outcome = write_report(byte, deadline);
    // A FIFO whose reader went before any of the report reached it (a
    // reader loop's reader that had read its end of file and not yet
    // closed) gave nobody any of it: the report goes whole to the next
    // reader, which is waited for in the same time.
    if (outcome.end != WriteOutcome::End::kFailed || !fifo_ || !reader_gone(outcome.error) ||
        pipe_unread() != in_file_)
      break;
    close_report_file();
    if (interruption_.wait_cut_short()) return core::kPrinterTimeout;
    if (PrinterClock::now() >= deadline) return no_reader_in_time();
  }
  switch (outcome.end) {
    case WriteOutcome::End::kWritten:
      wrote_ = true;
      return 0;
    case WriteOutcome::End::kTimedOut:
      return write_timed_out();
    case WriteOutcome::End::kFailed:
      // A report that a file could not take whole is taken out again, so
      // that the file holds whole reports, and the next one begins on a
      // report's end. The lock is held until then.
      if (report_start_) cut_back(*report_start_);
      drop_report();
      return write_failed(outcome.error);
    case WriteOutcome::End::kCutShort:
    case WriteOutcome::End::kGivenUp:  // nothing is waited for but room
      return core::kPrinterTimeout;
  }
  return core::kPrinterIoError;  // not reached: the switch names every end
}

// A FIFO keeps the report's bytes, to write them again to its next reader;
// the ones the open FIFO has not had yet go first.
WriteOutcome FilePrinter::write_report(uint8_t byte, PrinterClock::time_point deadline) {
  for (; in_file_ < report_.size(); ++in_file_) {
    const WriteOutcome outcome = write(static_cast<uint8_t>(report_[in_file_]), deadline);
    if (outcome.end != WriteOutcome::End::kWritten) return outcome;
  }
  const WriteOutcome outcome = write(byte, deadline);
  if (outcome.end == WriteOutcome::End::kWritten && fifo_) {
    report_.push_back(static_cast<char>(byte));
    ++in_file_;
  }
  return outcome;
}

// A FIFO's report is printed once its reader has read all of it: one that
// went without reading any of it (a reader loop's reader that had read its
// end of file and not yet closed) leaves the report for the next reader.
uint8_t FilePrinter::see_report_read() {
  const PrinterClock::time_point deadline = PrinterClock::now() + time_limit_;
  for (;;) {
    bool gone = false;
    const WaitEnd read = wait_until(
        interruption_,
        [&] {
          gone = fifo_reader_gone();
          return gone || pipe_unread() == 0;
        },
        deadline);
    if (read == WaitEnd::kCutShort) return core::kPrinterTimeout;
    if (read == WaitEnd::kTimedOut) return write_timed_out();
    const std::size_t unread = pipe_unread();
    if (unread == 0) return 0;
    if (unread != in_file_)
      return failed(core::kPrinterIoError,
                    "the reader of " + path_words() + " went before it read the whole report");
    close_report_file();
    if (const uint8_t status = begin_job(deadline)) return status;
    WriteOutcome outcome;
    while (in_file_ < report_.size() && outcome.end == WriteOutcome::End::kWritten)
      outcome = write(static_cast<uint8_t>(report_[in_file_++]), deadline);
    if (outcome.end == WriteOutcome::End::kCutShort) return core::kPrinterTimeout;
    if (outcome.end == WriteOutcome::End::kTimedOut) return write_timed_out();
    // A reader gone again is looked at as before.
    if (outcome.end == WriteOutcome::End::kFailed && !reader_gone(outcome.error))
      return write_failed(outcome.error);
    if (outcome.end == WriteOutcome::End::kFailed) --in_file_;
  }
}

void FilePrinter::close_report_file() {
  if (file_ != kNoFile) close_file();
  file_ = kNoFile;
  in_job_ = fifo_ = false;
  report_start_.reset();
  in_file_ = 0;
}

void FilePrinter::drop_report() {
  close_report_file();
  report_.clear();
}

uint8_t FilePrinter::end_job() {
  const uint8_t status = in_job_ && fifo_ && !report_.empty() ? see_report_read() : 0;
  drop_report();
  return status;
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
