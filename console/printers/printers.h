#pragma once
// The real printers behind --printer TARGET: a file or device, the standard
// input of a command, or none. Each byte's outcome becomes the status bits of
// a parallel printer: a write that cannot finish in time is a time-out, a full
// disk is out of paper, and every other failure is an I/O error.

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "console/devices.h"

namespace console {

inline constexpr std::chrono::milliseconds kPrinterTimeLimit = std::chrono::seconds(10);

// A file or a device, opened for appending when made; a file is created if
// missing. A FIFO that nobody reads yet is opened at the first byte instead.
// Unavailable when the path cannot be opened.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path, std::chrono::milliseconds time_limit = kPrinterTimeLimit);
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  bool available() const override { return fd_ >= 0 || awaiting_reader_; }
  uint8_t send(uint8_t byte) override;
  std::string close() override;

 private:
  // False while a FIFO still has no reader.
  bool open_path();

  std::string path_;
  std::chrono::milliseconds time_limit_;
  int fd_ = -1;
  bool awaiting_reader_ = false;
};

// A command run by the shell when the first byte is printed; the bytes go to
// its standard input. Its output is discarded, its error output is kept for
// the message of close().
class CommandPrinter : public Printer {
 public:
  explicit CommandPrinter(std::string command,
                          std::chrono::milliseconds time_limit = kPrinterTimeLimit,
                          std::string shell = "/bin/sh");
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  // Closes the pipe and waits for the command; says how it failed, if it did.
  std::string close() override;

 private:
  enum class State { kNotStarted, kRunning, kNotStartable, kClosed };

  void start();
  std::string error_output() const;

  std::string command_;
  std::chrono::milliseconds time_limit_;
  std::string shell_;
  State state_ = State::kNotStarted;
  int start_error_ = 0;
  int fd_ = -1;
  pid_t pid_ = -1;
  std::FILE* errors_ = nullptr;
};

// "none", "|COMMAND" or a path.
std::unique_ptr<Printer> make_printer(std::string_view target,
                                      std::chrono::milliseconds time_limit = kPrinterTimeLimit);

// The target without --printer: "|lp" when an lp command is on PATH, else "none".
std::string default_printer_target();

}  // namespace console
