/*
 * Turns the way a print command's job ended into printer status bits and a message, to which the
 * command's own error output is added on failure.
 */
#include "printers/command_job.h"

#include "core/device/devices.h"

namespace printers {

CommandJobOutcome command_job_outcome(const std::string& command, const CommandJob& job) {
  const std::string who = "rlcalc: printer command '" + command + "'";
  // The I/O error stands for a failed write or a bad finish; the cases that ended the command
  // early replace it with a timeout.
  CommandJobOutcome outcome{core::kPrinterIoError, {}};
  switch (job.end) {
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
      outcome.failure = who + " could not be given the report: " + job.write_error;
      break;
    case CommandJobEnd::kFinished:
      // The first match wins: exit status 2 with part of the report unread gives "exited with
      // status 2". A clean finish returns status 0 and an empty message at once, dropping whatever
      // the command wrote on stderr.
      if (job.exit_status != 0)
        outcome.failure = who + " exited with status " + std::to_string(job.exit_status);
      else if (job.killed_by)
        outcome.failure = who + " was killed by signal " + std::to_string(*job.killed_by);
      else if (job.left_unread)
        outcome.failure = who + " ended before it read the report";
      else
        return {};
      break;
  }
  // Only failures get here, so the added text always follows a reason.
  if (!job.error_output.empty()) outcome.failure += "\n" + job.error_output;
  return outcome;
}

}  // namespace printers
