#pragma once
// A command run by the shell for each report: it starts at the report's
// first byte and gets the bytes on its standard input, which is closed at
// end_job(); then it is waited for, at most the time limit. Its output is
// discarded; its error output is kept for the message of a failed job.
//
// A job fails when the command exits with a non-zero status, dies of a
// signal, or ends before it has read the whole report: an I/O error (Device
// Fault). The printer keeps a reading end of the job's pipe of its own, so
// that a command that is gone does not fail whichever byte happens to meet
// its end: the report goes into the pipe, and at the job's end what is left
// there unread tells. One that keeps running past the time limit is a
// time-out. Whatever is left of a job's process group then goes.

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/device/devices.h"
#include "printers/command_job.h"
#include "printers/posix_io.h"
#include "printers/printer_target.h"

namespace printers {

class CommandPrinter : public core::Printer {
 public:
  // Its waits give up for what `interruption` says.
  CommandPrinter(core::Interruption& interruption, std::string command,
                 std::chrono::milliseconds time_limit = kPrinterTimeLimit,
                 std::string shell = "/bin/sh");
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  uint8_t end_job() override;
  // Ends a job still under way as end_job() does; says how the jobs failed.
  std::string close() override;

 private:
  // How the wait for the job ended.

  void start();
  // The shell has ended; it is looked at without being reaped, so that its
  // process group cannot be taken by a new process before it is ended.
  bool shell_ended() const;
  // Ends the job's process group, reaps the shell, and says how the job
  // went: the status bits, with its reason kept for close().
  uint8_t finish(CommandJobEnd end, int write_error = 0);
  bool left_unread() const;
  std::string error_output() const;

  core::Interruption& interruption_;
  std::string command_;
  std::chrono::milliseconds time_limit_;
  std::string shell_;
  bool running_ = false;
  bool startable_ = true;
  int input_ = -1;   // the job's pipe: the end the report is written to
  int unread_ = -1;  // and the printer's own reading end
  pid_t pid_ = -1;
  std::FILE* errors_ = nullptr;
  std::vector<std::string> failures_;
};

}  // namespace printers
