#pragma once
// A command run by the system's command interpreter for each report (sh -c,
// cmd.exe /c): it starts at the report's first byte and gets the report on
// its standard input, in writes of up to kWholeWrite bytes, which is closed
// at end_job(); then it is waited for, at most the time limit. Its output is discarded; its error
// output is kept for the message of a failed job. The report goes to it at
// end_job() rather than when the program turns back to the screen: how the
// job went is known only then.
//
// A job fails when the command exits with a non-zero status, dies of a
// signal, ends before it has read the whole report, or is stopped for
// trying to use the terminal: an I/O error (Device Fault). The printer
// keeps a reading end of the job's pipe of its own, so that a command that
// is gone does not fail whichever byte happens to meet its end: the report
// goes into the pipe, and at the job's end what is left there unread tells.
// One that keeps running past the time limit is a time-out. Whatever is
// left of a job that failed or was cut short (its process group, its job
// object) then goes; what a job that went well left running is its own.
//
// Of its error output, the first kKeptErrorOutput bytes are kept, and the
// rest is read and dropped: they are shown on stderr at the end, after a
// failure's words or as what a job that went well said.
//
// The behaviour and its words are command_printer.cpp's; the system calls
// are each system's own (command_printer_posix.cpp,
// command_printer_windows.cpp).

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/devices.h"
#include "printers/printer_wait.h"
#include "printers/printers.h"

namespace printers {

// How a print command's job ended.
enum class CommandJobEnd {
  kFinished,     // the command ended by itself
  kTimedOut,     // it was still running at the time limit
  kNotReading,   // it took no more of the report until the time limit
  kCutShort,     // a break or a request to end the program came first
  kWriteFailed,  // the report could not be handed to it
  kStopped,      // it was stopped for trying to use the terminal
};

// Why a command was stopped for the terminal (SIGTTIN, SIGTTOU), if it was.
enum class TerminalStop { kNone, kReading, kWriting };

struct CommandJob {
  CommandJobEnd end = CommandJobEnd::kFinished;
  std::string write_error;       // the system's words, when kWriteFailed
  int exit_status = 0;           // when it ended by itself
  std::optional<int> killed_by;  // the signal that killed it, where there are signals
  bool left_unread = false;      // report bytes it never read
  std::string error_output;      // what it wrote on its stderr, trailing line ends cut
  int termination_signal = 0;    // the program's own, when kCutShort for an end
  TerminalStop stopped_for = TerminalStop::kNone;  // when kStopped
};

struct CommandJobOutcome {
  uint8_t status = 0;  // 0 when the job went well
  std::string words;   // for stderr: why it failed, or what it said; else empty
};

// The most of a job's error output that is kept.
inline constexpr std::size_t kKeptErrorOutput = 4096;

// What a job comes to: the printer's status bits and the words for stderr.
CommandJobOutcome command_job_outcome(const std::string& command, const CommandJob& job);

class CommandPrinter : public core::Printer {
 public:
  // `shell`: the command interpreter's path; empty for the system's own
  // (/bin/sh, %ComSpec%). Its waits give up for what `interruption` says.
  CommandPrinter(core::Interruption& interruption, std::string command,
                 std::chrono::milliseconds time_limit = kPrinterTimeLimit, std::string shell = {});
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  uint8_t end_job() override;
  // Ends a job still under way as end_job() does; says how the jobs failed.
  std::vector<std::string> close() override;

 private:
  // Ends the job, and says how it went: the status bits, with its words
  // kept for close().
  uint8_t finish(CommandJobEnd end, std::string write_error = {});
  // Hands what the report has collected to the command; its status bits.
  uint8_t write_report();
  // How the job ended when the command went no further by itself.
  CommandJobEnd ended_or_stopped() const;
  void keep_error_output(const char* bytes, std::size_t count);

  // The system's part.
  // Starts the command; its failure's words, or nothing.
  std::optional<std::string> start();
  // The report's bytes into the job's pipe, `written` saying how far they
  // got; kGivenUp when the command has ended or stopped while the pipe has
  // no room.
  WriteOutcome write(std::string_view bytes, std::size_t& written);
  // The command has ended, or has stopped for the terminal; what it wrote
  // on its stderr meanwhile is taken in. The POSIX shell is looked at
  // without being reaped, so that its process group cannot be taken by a
  // new process before it is ended.
  bool command_done();
  TerminalStop stopped_for_terminal() const;
  // What ends a wait for the command: its end, its error output.
  std::vector<Waker> wakers() const;
  // A command stopped for the terminal has no event: it is looked for this
  // often while the report is written, and at the job's end first after
  // kFirstStopLook, then less and less often, at least every
  // kLongestStopLook.
  static constexpr std::chrono::milliseconds kStopLookStep{500};
  static constexpr std::chrono::milliseconds kFirstStopLook{100};
  static constexpr std::chrono::milliseconds kLongestStopLook{2000};
  void close_input();
  // Ends whatever is left of the job: its process group, its job object.
  void end_the_rest();
  // Waits for the command's end, which has come or was made to come, and
  // tells its status, what it left unread and its error output.
  CommandJob how_it_ended();
  // Reaps the command, and lets go of everything the job held.
  void let_go();
  static std::string words_of(long error);

  core::Interruption& interruption_;
  std::string command_;
  std::chrono::milliseconds time_limit_;
  std::string shell_;
  bool running_ = false;
  bool startable_ = true;
  std::string report_;        // collected, not yet handed to the command
  std::string error_output_;  // the job's, at most kKeptErrorOutput bytes
  std::vector<std::string> words_;
#ifdef _WIN32
  void* input_ = nullptr;   // the job's pipe: the end the report is written to
  void* unread_ = nullptr;  // and the printer's own reading end
  void* errors_ = nullptr;  // the reading end of the command's stderr
  void* process_ = nullptr;
  void* job_ = nullptr;  // the job object the command runs in
#else
  int input_ = -1;   // the job's pipe: the end the report is written to
  int unread_ = -1;  // and the printer's own reading end
  pid_t pid_ = -1;
  int ended_ = -1;   // a pidfd, readable once the shell has ended (where there are pidfds)
  int errors_ = -1;  // the reading end of the command's stderr
#endif
};

}  // namespace printers
