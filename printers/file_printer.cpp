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
    available_ = error == 0;
    if (!*available_) open_error_ = cannot_open(error);
  }
  return *available_;
}

uint8_t FilePrinter::failed(uint8_t status, std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return status;
}

uint8_t FilePrinter::begin_job() {
  const PrinterClock::time_point deadline = PrinterClock::now() + time_limit_;
  for (;;) {
    if (file_ == kNoFile) {
      if (const long error = open_file()) return failed(status_of(error), cannot_open(error));
    }
    if (!is_regular_file()) break;
    switch (lock(deadline)) {
      case Locked::kTaken:
        break;
      case Locked::kCutShort:  // a break or an end has nothing to say
        close_report_file();
        return core::kPrinterTimeout;
      case Locked::kTimedOut:
        close_report_file();
        return failed(core::kPrinterTimeout, path_words() + " stayed locked by another program");
    }
    // Renamed or removed while the lock was waited for: the name's file, or
    // a new one, takes the report.
    if (has_the_name()) {
      report_start_ = file_size();
      break;
    }
    close_report_file();
  }
  in_job_ = true;
  report_written_ = 0;
  return 0;
}

uint8_t FilePrinter::send(uint8_t byte) {
  if (!in_job_) {
    if (const uint8_t status = begin_job()) return status;
  }
  report_.push_back(static_cast<char>(byte));
  return report_.size() < kWholeWrite ? 0 : hand_over();
}

uint8_t FilePrinter::hand_over() {
  std::size_t written = 0;
  const WriteOutcome outcome = write(report_, written);
  report_written_ += static_cast<long long>(written);
  report_.clear();
  switch (outcome.end) {
    case WriteOutcome::End::kWritten:
      if (written > 0) wrote_ = true;
      return 0;
    case WriteOutcome::End::kTimedOut:
      return failed(core::kPrinterTimeout, "writing to " + path_words() + " timed out");
    case WriteOutcome::End::kFailed:
      // A report that a file could not take whole is taken out again, so
      // that the file holds whole reports, and the next one begins on a
      // report's end. The lock is held until then.
      take_out_report();
      close_report_file();
      return failed(status_of(outcome.error),
                    "cannot write to " + path_words() + ": " + words_of(outcome.error));
    case WriteOutcome::End::kCutShort:
    case WriteOutcome::End::kGivenUp:  // nothing is waited for but room
      return core::kPrinterTimeout;
  }
  return core::kPrinterIoError;  // not reached: the switch names every end
}

// Bytes past the report's (another program's, that appends without the
// lock) are not this report's to take out, nor is the report under them.
void FilePrinter::take_out_report() {
  if (!report_start_ || report_written_ == 0) return;
  if (file_size() == *report_start_ + report_written_) {
    cut_back(*report_start_);
  } else if (left_in_place_.empty()) {
    left_in_place_ = "the part of the report that " + path_words() +
                     " took was left in place: another program wrote to it meanwhile";
  }
}

void FilePrinter::close_report_file() {
  if (file_ != kNoFile) close_file();
  file_ = kNoFile;
  in_job_ = false;
  report_start_.reset();
  report_.clear();
}

uint8_t FilePrinter::end_job() {
  const uint8_t status = in_job_ ? hand_over() : 0;
  close_report_file();
  return status;
}

std::vector<std::string> FilePrinter::close() {
  end_job();
  std::vector<std::string> said;
  for (std::string* words : {&open_error_, &failure_, &left_in_place_})
    if (!words->empty()) said.push_back(std::exchange(*words, {}));
  if (!named_at_end_.empty() && std::exchange(wrote_, false))
    said.push_back("the report went to " + named_at_end_);
  return said;
}

}  // namespace printers
