#include "calculator/table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "arith/run_error.h"
#include "arith/single.h"
#include "calculator/compute.h"
#include "calculator/places.h"
#include "calculator/state.h"
#include "core/input/line_editor.h"
#include "core/input/line_input.h"
#include "core/numbers/format.h"

namespace calculator {
namespace {

using arith::Single;
using core::Conversion;

constexpr std::size_t kFields = 4;
constexpr std::size_t kInputBufferSize = 64 * 1024;
constexpr std::size_t kOutputBufferSize = 64 * 1024;
constexpr std::size_t kMessageBufferSize = 4 * 1024;
static_assert(kInputBufferSize > kMaxRowLength + 2);

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The names of the columns, in the order of the output: the line of the
// input, the four values read, the four results, the error and its code.
constexpr std::array<std::string_view, 11> kColumns = {
    "line",           "voltage",     "current",     "frequency", "power_factor", "resistor_ohms",
    "reactance_ohms", "inductor_mh", "power_watts", "error",     "code"};
constexpr std::size_t kFirstInput = 1;
constexpr std::size_t kFirstResult = 5;
constexpr std::size_t kResults = 4;
constexpr std::size_t kErrorColumn = 9;
constexpr std::size_t kCodeColumn = 10;

// The fields' names in the messages on stderr.
constexpr std::array<std::string_view, kFields> kFieldNames = {"voltage", "current", "frequency",
                                                               "power factor"};

constexpr std::string_view kRedo = "?Redo from start";
constexpr std::string_view kPowerFactorAboveOne = "Power factor above 1";

// Bytes gathered into one buffer and handed on whole.
class OutputBuffer {
 public:
  OutputBuffer(TableOutput& output, std::size_t size)
      : output_(output), data_(std::make_unique<char[]>(size)), size_(size) {}

  void append(std::string_view text) {
    if (text.size() > size_ - used_) flush();
    if (text.size() > size_) return output_.write(text.data(), text.size());
    std::memcpy(data_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void append(char c) {
    if (used_ == size_) flush();
    data_[used_++] = c;
  }
  void append_integer(std::uint64_t value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  void flush() {
    if (used_ == 0) return;
    const std::size_t used = used_;
    used_ = 0;
    output_.write(data_.get(), used);
  }

 private:
  TableOutput& output_;
  std::unique_ptr<char[]> data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// The input's lines, without their line ends (LF or CR LF). A line longer
// than a row can be is only counted, not kept. Before each read, whatever
// waits to be written is written.
class LineReader {
 public:
  struct Line {
    std::string_view text;  // empty when too long
    bool too_long = false;
  };

  LineReader(TableInput& input, OutputBuffer& rows, OutputBuffer& messages)
      : input_(input),
        rows_(rows),
        messages_(messages),
        data_(std::make_unique<char[]>(kInputBufferSize)) {}

  std::optional<Line> next() {
    bool skipping = false;  // through a line that is too long
    for (;;) {
      const char* begin = data_.get() + begin_;
      if (const void* found = std::memchr(begin, '\n', end_ - begin_)) {
        const char* newline = static_cast<const char*>(found);
        begin_ = static_cast<std::size_t>(newline - data_.get()) + 1;
        return finished(std::string_view(begin, static_cast<std::size_t>(newline - begin)),
                        skipping);
      }
      if (at_end_) {
        if (begin_ == end_ && !skipping) return std::nullopt;
        const std::string_view rest(begin, end_ - begin_);
        begin_ = end_;
        return finished(rest, skipping);
      }
      // Room for a whole row and its CR LF; beyond that the line is too long,
      // and what is read of it is let go.
      if (end_ - begin_ > kMaxRowLength + 1) {
        skipping = true;
        begin_ = end_;
      }
      std::memmove(data_.get(), data_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
      rows_.flush();
      messages_.flush();
      const std::size_t count = input_.read(data_.get() + end_, kInputBufferSize - end_);
      if (count == 0) at_end_ = true;
      end_ += count;
    }
  }

 private:
  static Line finished(std::string_view text, bool skipped) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (skipped || text.size() > kMaxRowLength) return {{}, true};
    return {text, false};
  }

  TableInput& input_;
  OutputBuffer& rows_;
  OutputBuffer& messages_;
  std::unique_ptr<char[]> data_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

constexpr bool is_separator(char c) {
  return c == ',' || c == ';' || c == '\t';
}

// A row's fields: separated by a comma, a semicolon or a tab with any
// blanks around it, or by blanks alone. Gives the number of fields, of
// which the first four are kept.
std::size_t split_fields(std::string_view row, std::array<std::string_view, kFields>& fields) {
  std::size_t count = 0;
  std::size_t pos = 0;
  const auto skip_spaces = [&] {
    while (pos < row.size() && row[pos] == ' ') ++pos;
  };
  skip_spaces();
  for (;;) {
    const std::size_t begin = pos;
    while (pos < row.size() && row[pos] != ' ' && !is_separator(row[pos])) ++pos;
    if (count < kFields) fields[count] = row.substr(begin, pos - begin);
    ++count;
    skip_spaces();
    if (pos == row.size()) return count;
    if (is_separator(row[pos])) {
      ++pos;
      skip_spaces();
    }
  }
}

bool has_digit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A first row in which no field is a number is a header: every field is
// text that the dialogue refuses, or holds no digit at all.
bool is_header(std::string_view row) {
  std::array<std::string_view, kFields> fields;
  const std::size_t count = std::min(split_fields(row, fields), kFields);
  for (std::size_t i = 0; i < count; ++i)
    if (has_digit(fields[i]) &&
        core::convert_number_answer(fields[i]).outcome != Conversion::Outcome::kRedo)
      return false;
  return true;
}

// One row's outcome.
struct Row {
  std::array<std::optional<Single>, kFields> inputs;    // the fields read
  std::optional<std::array<Single, kResults>> results;  // resistor, reactance, inductor, power
  std::string error;                                    // empty when there is none
  std::optional<std::size_t> field;                     // the field the error is in
  int code = 0;                                         // of a run-time error
};

void fail(Row& row, std::string_view error, std::optional<std::size_t> field = std::nullopt) {
  if (!row.error.empty()) return;  // the first error is the row's
  row.error = error;
  row.field = field;
}

class TableRun {
 public:
  TableRun(const TableOptions& options, TableInput& input, TableOutput& rows, TableOutput& messages)
      : options_(options),
        rows_(rows, kOutputBufferSize),
        messages_(messages, kMessageBufferSize),
        lines_(input, rows_, messages_) {}

  TableSummary run() {
    std::uint64_t line_number = 0;
    bool first_row = true;
    while (const std::optional<LineReader::Line> line = lines_.next()) {
      ++line_number;
      std::string_view text = line->text;
      if (line_number == 1 && text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
      Row row;
      if (line->too_long) {
        first_row = false;
        fail(row, "line longer than " + std::to_string(kMaxRowLength) + " characters");
      } else {
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos || text[start] == '#') continue;
        if (std::exchange(first_row, false) && is_header(text)) continue;
        size(text, row);
      }
      write(line_number, row);
    }
    csv_header();
    rows_.flush();
    messages_.flush();
    return summary_;
  }

 private:
  void size(std::string_view text, Row& row) {
    std::array<std::string_view, kFields> fields;
    const std::size_t count = split_fields(text, fields);
    if (count != kFields) {
      fail(row, "wrong number of fields: " + std::to_string(count) + " (" +
                    std::to_string(kFields) + " expected)");
      return;
    }
    for (std::size_t i = 0; i < kFields; ++i) {
      if (fields[i].size() > core::EditorState::kMaxLength) {
        fail(row,
             "field longer than " + std::to_string(core::EditorState::kMaxLength) + " characters",
             i);
        continue;
      }
      const core::NumberAnswer answer = core::convert_number_answer(fields[i]);
      switch (answer.outcome) {
        case Conversion::Outcome::kAccepted:
          row.inputs[i] = answer.value;
          break;
        case Conversion::Outcome::kOverflow:
          fail(row, arith::error_message(arith::kOverflow), i);
          break;
        case Conversion::Outcome::kRedo:
          fail(row, kRedo, i);
          break;
      }
    }
    if (row.inputs[3] && !power_factor_accepted(*row.inputs[3])) fail(row, kPowerFactorAboveOne);
    if (!row.error.empty()) return;
    state_.voltage = *row.inputs[0];
    state_.current = *row.inputs[1];
    state_.frequency = *row.inputs[2];
    state_.power_factor = *row.inputs[3];
    try {
      compute_circuit(state_);
    } catch (const arith::RunError& error) {
      fail(row, error_report_line(error.code(), state_.place));
      row.code = error.code();
      return;
    }
    row.results = {state_.resistance, state_.reactance, state_.inductance_millihenrys,
                   state_.power_watts};
  }

  // Once, before the first row, or alone for a table with none; not for
  // an input that could not be read at all.
  void csv_header() {
    if (options_.format != TableFormat::kCsv || std::exchange(header_written_, true)) return;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
      if (i > 0) rows_.append(',');
      rows_.append(kColumns[i]);
    }
    rows_.append(options_.line_end);
  }

  // The screen's digits of a number, without the blank of its sign position.
  void append_number(Single value) {
    const std::string text = core::format_number(value);
    rows_.append(std::string_view(text).substr(text.front() == ' ' ? 1 : 0));
  }

  // A column's value: null in JSON and empty in CSV when there is none.
  void begin_column(std::size_t column) {
    if (options_.format == TableFormat::kCsv) {
      if (column > 0) rows_.append(',');
      return;
    }
    rows_.append(column == 0 ? "{\"" : ",\"");
    rows_.append(kColumns[column]);
    rows_.append("\":");
  }
  void none() {
    if (options_.format == TableFormat::kJson) rows_.append("null");
  }
  // JSON's strings; CSV's fields need no quotes, as no value or message
  // holds a comma, a double quote or a line end.
  void quote() {
    if (options_.format == TableFormat::kJson) rows_.append('"');
  }
  void number_column(std::size_t column, const std::optional<Single>& value) {
    begin_column(column);
    if (!value) return none();
    quote();
    append_number(*value);
    quote();
  }

  void write(std::uint64_t line_number, const Row& row) {
    csv_header();
    ++summary_.rows;
    begin_column(0);
    rows_.append_integer(line_number);
    for (std::size_t i = 0; i < kFields; ++i) number_column(kFirstInput + i, row.inputs[i]);
    for (std::size_t i = 0; i < kResults; ++i)
      number_column(kFirstResult + i,
                    row.results ? std::optional<Single>((*row.results)[i]) : std::nullopt);
    begin_column(kErrorColumn);
    if (row.error.empty()) {
      none();
    } else {
      quote();
      rows_.append(row.error);
      quote();
    }
    begin_column(kCodeColumn);
    if (row.code == 0)
      none();
    else
      rows_.append_integer(static_cast<std::uint64_t>(row.code));
    if (options_.format == TableFormat::kJson) rows_.append('}');
    rows_.append(options_.line_end);
    if (!row.error.empty()) report(line_number, row);
  }

  // FILE:LINE: message, as compilers and grep -n write it.
  void report(std::uint64_t line_number, const Row& row) {
    ++summary_.failed_rows;
    messages_.append(options_.input_name);
    messages_.append(':');
    messages_.append_integer(line_number);
    messages_.append(": ");
    if (row.field) {
      messages_.append(kFieldNames[*row.field]);
      messages_.append(": ");
    }
    messages_.append(row.error);
    messages_.append('\n');
  }

  const TableOptions& options_;
  OutputBuffer rows_;
  OutputBuffer messages_;
  LineReader lines_;
  State state_;
  TableSummary summary_;
  bool header_written_ = false;
};

}  // namespace

TableSummary run_table(const TableOptions& options, TableInput& input, TableOutput& rows,
                       TableOutput& messages) {
  return TableRun(options, input, rows, messages).run();
}

}  // namespace calculator
