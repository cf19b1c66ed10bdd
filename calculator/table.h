#pragma once
// The table mode: circuits read as rows (voltage, current, frequency, power
// factor), each sized by the calculator's own computation and written as a
// row of CSV or an object of JSON Lines, with no screen. Each field is read
// as the dialogue reads that answer, and the digits are those the screen
// shows. The rows stream through fixed buffers: memory does not grow with
// the table.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calculator {

// Where the table comes from: whatever bytes are there, up to size, waiting
// only when there are none yet; 0 at the end. A failure throws
// TableInputFailed.
class TableInput {
 public:
  virtual ~TableInput() = default;
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

struct TableInputFailed {
  int error;  // errno
};

// Where the rows and the messages go: all of the bytes, or core::WriteFailed.
class TableOutput {
 public:
  virtual ~TableOutput() = default;
  virtual void write(const char* data, std::size_t size) = 0;
};

enum class TableFormat { kCsv, kJson };

struct TableOptions {
  TableFormat format = TableFormat::kCsv;
  std::string_view input_name;       // FILE in the messages "FILE:LINE: message"
  std::string_view line_end = "\n";  // of the rows; messages end in "\n"
};

struct TableSummary {
  std::uint64_t rows = 0;         // circuits written, refused and failed ones included
  std::uint64_t failed_rows = 0;  // rows with an error
};

// The longest row: four answers of the most the line editor holds, and room
// for the separators and blanks between them. A longer line is its row's
// error, and is skipped without being kept.
inline constexpr std::size_t kMaxRowLength = 1024;

// Reads rows until the end of input. Every row written, and every message,
// is handed on before the input is read again, so that rows that come
// slowly are answered as they come. Throws TableInputFailed and
// core::WriteFailed.
TableSummary run_table(const TableOptions& options, TableInput& input, TableOutput& rows,
                       TableOutput& messages);

}  // namespace calculator
