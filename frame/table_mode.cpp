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
  const std::unique_ptr<calculator::TableInput> input = open_table_input(options.table_file);
  if (input == nullptr) return unreadable("open", name, errno);
  const std::unique_ptr<calculator::TableOutput> rows = table_standard_output();
  StandardError messages;
  const calculator::TableOptions table{options.format, name, table_line_end()};
  try {
    const calculator::TableSummary summary = calculator::run_table(table, *input, *rows, messages);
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
