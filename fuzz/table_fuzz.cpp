// The table reader on any bytes as a table, in CSV and in JSON Lines. The
// first byte chooses the size of the pieces that the reads give. Whatever
// the pieces, the table is the same as read whole; every row is one line of
// eleven columns, no longer than a row can be, with its line number above
// the last; each row with an error is named once on stderr.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "calculator/table.h"
#include "fuzz/require.h"

namespace {

using calculator::TableFormat;
using fuzzing::require;

class Pieces : public calculator::TableInput {
 public:
  Pieces(std::string_view text, std::size_t chunk) : text_(text), chunk_(chunk) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, chunk_, text_.size() - pos_});
    std::memcpy(buffer, text_.data() + pos_, count);
    pos_ += count;
    return count;
  }

 private:
  std::string_view text_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
};

class Collected : public calculator::TableOutput {
 public:
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

struct Table {
  std::string rows;
  std::string messages;
  calculator::TableSummary summary;
};

Table run(std::string_view input, TableFormat format, std::size_t chunk) {
  Pieces pieces(input, chunk);
  Collected rows, messages;
  const calculator::TableSummary summary =
      calculator::run_table({format, "in", "\n"}, pieces, rows, messages);
  return {rows.text, messages.text, summary};
}

// The longest row: eleven columns of at most 13 characters or a message.
constexpr std::size_t kLongestRow = 400;

FUZZ_NO_COVERAGE void check_rows(const Table& table, TableFormat format) {
  std::string_view rows = table.rows;
  if (format == TableFormat::kCsv) rows.remove_prefix(std::min(rows.find('\n') + 1, rows.size()));
  std::uint64_t count = 0, failed = 0, last_line = 0;
  while (!rows.empty()) {
    const std::size_t end = rows.find('\n');
    require(end != std::string_view::npos, "a row without its line end");
    const std::string_view row = rows.substr(0, end);
    rows.remove_prefix(end + 1);
    require(row.size() <= kLongestRow, "a row longer than a row can be");
    require(std::count(row.begin(), row.end(), ',') == 10, "a row of other than eleven columns");
    const std::size_t digits = format == TableFormat::kCsv ? 0 : std::strlen("{\"line\":");
    const std::uint64_t line = std::stoull(std::string(row.substr(digits, 20)));
    require(line > last_line, "line numbers that do not rise");
    last_line = line;
    const bool sized = format == TableFormat::kCsv ? row.ends_with(",,")
                                                   : row.ends_with("\"error\":null,\"code\":null}");
    failed += sized ? 0 : 1;
    ++count;
  }
  require(count == table.summary.rows, "rows counted other than written");
  require(failed == table.summary.failed_rows, "failed rows counted other than written");
  require(static_cast<std::uint64_t>(
              std::count(table.messages.begin(), table.messages.end(), '\n')) == failed,
          "a failed row not named once on stderr");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  for (TableFormat format : {TableFormat::kCsv, TableFormat::kJson}) {
    const Table whole = run(input, format, input.size() + 1);
    const Table pieces = run(input, format, chunk);
    require(whole.rows == pieces.rows && whole.messages == pieces.messages,
            "the pieces of the reads change the table");
    check_rows(whole, format);
  }
  return 0;
}
