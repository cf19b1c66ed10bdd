/*
 * Runs a table from opening its input to the exit status. The adapters here turn descriptor calls
 * into the streams run_table works on, and turn a negative count into an exception carrying errno.
 * run_table_mode catches those exceptions, so a failed read and a failed write end with different
 * statuses.
 */
#include "frame/table_mode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/device/devices.h"
#include "frame/ends.h"
#include "frame/system.h"
#include "frame/table_io.h"

namespace frame {
namespace {

class TableFile : public calculator::TableInput {
 public:
  explicit TableFile(int fd) : fd_(fd) {}
  ~TableFile() override { close_table_input(fd_); }
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  std::size_t read(char* buffer, std::size_t size) override {
    const long count = read_table_input(fd_, buffer, size);
    // errno is taken straight after the failed call, before another library call can change it.
    if (count < 0) throw calculator::TableInputFailed{errno};
    return static_cast<std::size_t>(count);
  }

 private:
  int fd_;
};

class StandardOutput : public calculator::TableOutput {
 public:
  void write(const char* data, std::size_t size) override {
    // One call may take only part of the data: if 4 of 10 bytes go out, the next turn offers the
    // remaining 6.
    while (size > 0) {
      const long count = write_standard_output(data, size);
      if (count < 0) throw core::WriteFailed{errno};
      data += count;
      size -= static_cast<std::size_t>(count);
    }
  }
};

// The messages of the rows, as they come: stderr has no buffer of its own.
class StandardError : public calculator::TableOutput {
 public:
  void write(const char* data, std::size_t size) override { std::fwrite(data, 1, size, stderr); }
};

int unreadable(const std::string& what, const std::string& name, int error) {
  say("cannot " + what + " " + name + ": " + std::strerror(error));
  return end_entry(EndKind::kNoInput).status;
}

}  // namespace

int run_table_mode(const Options& options) {
  const bool standard_input = options.table_file == "-";
  const std::string name = standard_input ? "(standard input)" : options.table_file;
  const int fd = open_table_input(options.table_file);
  if (fd < 0) return unreadable("open", name, errno);
  // From here input owns fd, so every return below closes it, after an exception too.
  TableFile input(fd);
  StandardOutput rows;
  StandardError messages;
  const calculator::TableOptions table{options.format, name, table_line_end()};
  try {
    const calculator::TableSummary summary = calculator::run_table(table, input, rows, messages);
    // Bad rows don't throw; they are counted, and a single one is enough for kDataError.
    return end_entry(summary.failed_rows > 0 ? EndKind::kDataError : EndKind::kOrderly).status;
  } catch (const calculator::TableInputFailed& failure) {
    return unreadable("read", name, failure.error);
  } catch (const core::WriteFailed& failure) {
    Ending ending(EndKind::kWriteFailure, failure.error);
    system::settle(ending);
    std::fputs(ending.diagnostics().c_str(), stderr);
    return ending.status();
  }
}

}  // namespace frame
