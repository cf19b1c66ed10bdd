/*
 * Feeds a report to a print command and turns the way the job ended into a printer status and
 * words for the user. The first byte sent starts the command; bytes gather in report_ and are
 * written in blocks, and end_job writes the remainder, closes the input and waits. Whichever step
 * ends the job, finish gathers the facts and has command_job_outcome word them. The words pile up
 * in words_ across jobs until close hands them over.
 */
#include "printers/command_printer.h"

#include <algorithm>
#include <utility>

namespace printers {

// What the command wrote on stderr follows the reason on a new line: exit status 3 with "no paper"
// on stderr gives kPrinterIoError and "... exited with status 3", then "no paper".
CommandJobOutcome command_job_outcome(const std::string& command, const CommandJob& job) {
  const std::string who = "printer command '" + command + "'";
  // An I/O error unless a case says otherwise: a break, a signal or a time limit replaces the
  // whole outcome with a timeout.
  CommandJobOutcome outcome{core::kPrinterIoError, {}};
  switch (job.end) {
    case CommandJobEnd::kStopped:
      outcome.words = who + " was stopped: it tried to " +
                      (job.stopped_for == TerminalStop::kReading ? "read" : "write to") +
                      " the terminal";
      break;
    case CommandJobEnd::kCutShort:
      outcome = {core::kPrinterTimeout,
                 who + (job.termination_signal != 0 ? " was ended because rlcalc got signal " +
                                                          std::to_string(job.termination_signal)
                                                    : " was ended by a break")};
      break;
    case CommandJobEnd::kTimedOut:
      outcome = {core::kPrinterTimeout, who + " did not finish in time and was ended"};
      break;
    case CommandJobEnd::kNotReading:
      outcome = {core::kPrinterTimeout, who + " did not read the report in time and was ended"};
      break;
    case CommandJobEnd::kWriteFailed:
      outcome.words = who + " could not be given the report: " + job.write_error;
      break;
    case CommandJobEnd::kFinished:
      // Only the first reason that applies is told. Stderr output alone is no failure: it is
      // passed on with status 0, and returned at once because the code after the switch would
      // append it a second time.
      if (job.exit_status != 0)
        outcome.words = who + " exited with status " + std::to_string(job.exit_status);
      else if (job.killed_by)
        outcome.words = who + " was killed by signal " + std::to_string(*job.killed_by);
      else if (job.left_unread)
        outcome.words = who + " ended before it read the report";
      else if (!job.error_output.empty())
        return {0, who + " said:\n" + job.error_output};
      else
        return {};
      break;
  }
  if (!job.error_output.empty()) outcome.words += "\n" + job.error_output;
  return outcome;
}

CommandPrinter::CommandPrinter(core::Interruption& interruption, std::string command,
                               std::chrono::milliseconds time_limit, std::string shell)
    : interruption_(interruption),
      command_(std::move(command)),
      time_limit_(time_limit),
      shell_(std::move(shell)) {}

// Words not fetched with close before this are lost.
CommandPrinter::~CommandPrinter() {
  close();
}

// A 0 may mean only that the byte was buffered; a failure to write shows at the byte that fills a
// block, or in end_job. After a failed start startable_ is cleared, so the bytes that follow get
// the I/O error without another attempt or message.
uint8_t CommandPrinter::send(uint8_t byte) {
  if (!running_ && startable_) {
    if (std::optional<std::string> failure = start()) {
      words_.push_back("printer command '" + command_ + "' could not be started: " + *failure);
      startable_ = false;
    } else {
      running_ = true;
    }
  }
  if (!running_) return core::kPrinterIoError;
  report_.push_back(static_cast<char>(byte));
  return report_.size() < kWholeWrite ? 0 : write_report();
}

uint8_t CommandPrinter::write_report() {
  std::size_t written = 0;
  const WriteOutcome outcome = write(report_, written);
  report_.clear();
  switch (outcome.end) {
    case WriteOutcome::End::kWritten:
      return 0;
    case WriteOutcome::End::kGivenUp:
      return finish(ended_or_stopped());
    case WriteOutcome::End::kTimedOut:
      return finish(CommandJobEnd::kNotReading);
    case WriteOutcome::End::kCutShort:
      return finish(CommandJobEnd::kCutShort);
    case WriteOutcome::End::kFailed:
      return finish(CommandJobEnd::kWriteFailed, words_of(outcome.error));
  }
  return core::kPrinterIoError;  // not reached: the switch names every end
}

uint8_t CommandPrinter::end_job() {
  if (!running_) return 0;
  if (const uint8_t status = write_report()) return status;
  // A command that reads to the end of its input can finish only once this is closed, so it comes
  // before the wait; the time limit counts from here.
  close_input();
  const WaitEnd waited = wait_until(
      interruption_, [this] { return command_done(); }, PrinterClock::now() + time_limit_, wakers(),
      kFirstStopLook, kLongestStopLook);
  switch (waited) {
    case WaitEnd::kDone:
      return finish(ended_or_stopped());
    case WaitEnd::kTimedOut:
      return finish(CommandJobEnd::kTimedOut);
    case WaitEnd::kCutShort:
      return finish(CommandJobEnd::kCutShort);
  }
  return core::kPrinterIoError;  // not reached: the switch names every end
}

CommandJobEnd CommandPrinter::ended_or_stopped() const {
  return stopped_for_terminal() != TerminalStop::kNone ? CommandJobEnd::kStopped
                                                       : CommandJobEnd::kFinished;
}

// Keeps the beginning and drops what goes past kKeptErrorOutput. The subtraction is unsigned, so
// error_output_ must never be longer than that limit.
void CommandPrinter::keep_error_output(const char* bytes, std::size_t count) {
  error_output_.append(bytes, std::min(count, kKeptErrorOutput - error_output_.size()));
}

uint8_t CommandPrinter::finish(CommandJobEnd end, std::string write_error) {
  running_ = false;
  close_input();
  // Asked before end_the_rest, since a command that has been ended no longer shows as stopped.
  const TerminalStop stopped_for = stopped_for_terminal();
  if (end != CommandJobEnd::kFinished) end_the_rest();
  CommandJob job = how_it_ended();
  job.end = end;
  job.write_error = std::move(write_error);
  job.termination_signal = interruption_.pending_termination();
  job.stopped_for = stopped_for;
  // Moved out, so that the next job starts without this one's stderr text.
  job.error_output = std::exchange(error_output_, {});
  while (!job.error_output.empty() &&
         (job.error_output.back() == '\n' || job.error_output.back() == '\r'))
    job.error_output.pop_back();
  CommandJobOutcome outcome = command_job_outcome(command_, job);
  // A job that went well has done its part: what it left running (a job of
  // its own in the background, a spooler's helper) is left alone. Whatever
  // is left of one that failed goes.
  if (end == CommandJobEnd::kFinished && outcome.status != 0) end_the_rest();
  let_go();
  if (!outcome.words.empty()) words_.push_back(std::move(outcome.words));
  return outcome.status;
}

// Ends a running job first, so that its words are among those returned.
std::vector<std::string> CommandPrinter::close() {
  end_job();
  return std::exchange(words_, {});
}

}  // namespace printers
