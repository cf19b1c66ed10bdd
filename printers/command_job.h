#pragma once
// How a print command's job ended, and what that comes to: the printer's
// status bits and the reason for stderr, in the same words on every platform.

#include <cstdint>
#include <optional>
#include <string>

namespace printers {

enum class CommandJobEnd {
  kFinished,     // the command ended by itself
  kTimedOut,     // it was still running at the time limit
  kNotReading,   // it took no more of the report until the time limit
  kCutShort,     // a break or a request to end the program came first
  kWriteFailed,  // the report could not be handed to it
};

struct CommandJob {
  CommandJobEnd end = CommandJobEnd::kFinished;
  std::string write_error;       // the system's words, when kWriteFailed
  int exit_status = 0;           // when it ended by itself
  std::optional<int> killed_by;  // the signal that killed it, where there are signals
  bool left_unread = false;      // report bytes it never read
  std::string error_output;      // what it wrote on its stderr, trailing line ends cut
  int termination_signal = 0;    // the program's own, when kCutShort for an end
};

struct CommandJobOutcome {
  uint8_t status = 0;   // 0 when the job went well
  std::string failure;  // empty when the job went well
};

CommandJobOutcome command_job_outcome(const std::string& command, const CommandJob& job);

}  // namespace printers
