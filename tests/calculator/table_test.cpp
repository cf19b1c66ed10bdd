#include "calculator/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using calculator::TableFormat;
using calculator::TableOptions;

constexpr char kHeader[] =
    "line,voltage,current,frequency,power_factor,resistor_ohms,reactance_ohms,inductor_mh,"
    "power_watts,error,code\n";

// The input in pieces of at most chunk bytes a read, as a pipe may give it.
// Each read notes how much of the output had been handed on by then.
class Pieces : public calculator::TableInput {
 public:
  Pieces(std::string text, std::size_t chunk, const std::string& rows)
      : text_(std::move(text)), chunk_(chunk), rows_(rows) {}

  std::size_t read(char* buffer, std::size_t size) override {
    written_at_reads.push_back(rows_.size());
    const std::size_t count = std::min({size, chunk_, text_.size() - pos_});
    std::memcpy(buffer, text_.data() + pos_, count);
    pos_ += count;
    return count;
  }

  std::vector<std::size_t> written_at_reads;

 private:
  std::string text_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  const std::string& rows_;
};

class Collected : public calculator::TableOutput {
 public:
  void write(const char* data, std::size_t size) override { text.append(data, size); }
  std::string text;
};

struct TableRun {
  std::string rows;
  std::string messages;
  calculator::TableSummary summary;
};

TableRun run(const std::string& input, TableFormat format = TableFormat::kCsv,
             std::size_t chunk = 1 << 20) {
  Collected rows, messages;
  Pieces pieces(input, chunk, rows.text);
  const TableOptions options{format, "t.csv", "\n"};
  const calculator::TableSummary summary = calculator::run_table(options, pieces, rows, messages);
  return {rows.text, messages.text, summary};
}

// The rows without the CSV header.
std::string body(const TableRun& r) {
  EXPECT_TRUE(r.rows.starts_with(kHeader));
  return r.rows.substr(std::strlen(kHeader));
}

TEST(Table, RefusedAndFailingRowsAreNamedAndTheNextRowIsSized) {
  const TableRun r =
      run("120,10,60,.8\n"
          "120,0,60,.8\n"  // Division by zero at the impedance
          "230,2.5,50,.85\n"
          "120,10,0,.8\n"  // Division by zero at the inductance
          "96,10,60,-1\n"
          "1E36,1,60,.8\n"
          "120,10,60,1.0000001\n"
          "120V,10,60,.8\n"
          "120,10,1e40,.8\n"
          "120,\"10\",60,.8\n"
          "120,10,60\n"
          "120,10,60,.8,1\n"
          "120,10,60,1\n");
  EXPECT_EQ(body(r),
            "1,120,10,60,.8,9.6,7.2,19.09,960,,\n"
            "2,120,0,60,.8,,,,,Division by zero at address 0E4F:0167,11\n"
            "3,230,2.5,50,.85,78.2,48.46,154.25,488.74,,\n"
            "4,120,10,0,.8,,,,,Division by zero at address 0E4F:01D7,11\n"
            "5,96,10,60,-1,,,,,Illegal function call at address 0E4F:01B9,5\n"
            "6,1E+36,1,60,.8,,,,,Overflow at address 0E4F:019D,6\n"
            "7,120,10,60,1,,,,,Power factor above 1,\n"
            "8,,10,60,.8,,,,,?Redo from start,\n"
            "9,120,10,,.8,,,,,Overflow,\n"
            "10,120,,60,.8,,,,,?Redo from start,\n"
            "11,,,,,,,,,wrong number of fields: 3 (4 expected),\n"
            "12,,,,,,,,,wrong number of fields: 5 (4 expected),\n"
            "13,120,10,60,1,12,0,0,1200,,\n");
  EXPECT_EQ(r.messages,
            "t.csv:2: Division by zero at address 0E4F:0167\n"
            "t.csv:4: Division by zero at address 0E4F:01D7\n"
            "t.csv:5: Illegal function call at address 0E4F:01B9\n"
            "t.csv:6: Overflow at address 0E4F:019D\n"
            "t.csv:7: Power factor above 1\n"
            "t.csv:8: voltage: ?Redo from start\n"
            "t.csv:9: frequency: Overflow\n"
            "t.csv:10: current: ?Redo from start\n"
            "t.csv:11: wrong number of fields: 3 (4 expected)\n"
            "t.csv:12: wrong number of fields: 5 (4 expected)\n");
  EXPECT_EQ(r.summary.rows, 13u);
  EXPECT_EQ(r.summary.failed_rows, 10u);
}

// Each field is one answer to a question of one number.
TEST(Table, FieldsAreReadAsTheDialogueReadsAnAnswer) {
  const struct {
    const char* field;
    const char* read;  // as the table shows it, or the row's error
  } cases[] = {
      {"1.5e3", "1500"},
      {"&H10", "16"},
      {"&HFFFF", "-1"},
      {"5%", "5"},
      {"1D2", "100"},
      {"E5", "0"},
      {".", "0"},
      {"-.5", "-.5"},
      {"123456789", "1.234568E+08"},
      {"1e-39", "0"},
      {"0E39", "Overflow"},
      {"&H10000", "Overflow"},
      {"5%E2", "?Redo from start"},
      {"1.2.3", "?Redo from start"},
      {"-&H10", "?Redo from start"},
      {"5-", "?Redo from start"},
  };
  for (const auto& c : cases) {
    // As the frequency, which every value can be but 0.
    const std::string row = std::string("120,10,") + c.field + ",.8\n";
    const std::string out = body(run(row));
    const std::string read = out.substr(std::strlen("1,120,10,"));
    if (std::strchr("-.0123456789", c.read[0]) != nullptr)
      EXPECT_TRUE(read.starts_with(std::string(c.read) + ",.8,")) << c.field << ": " << out;
    else
      EXPECT_NE(out.find(std::string(",") + c.read + ","), std::string::npos)
          << c.field << ": " << out;
  }
  // An empty field is an empty answer: 0, here a current of 0.
  EXPECT_EQ(body(run("120,,60,.8\n")),
            "1,120,0,60,.8,,,,,Division by zero at address 0E4F:0167,11\n");
  // The line editor holds 255 characters.
  const std::string longest = "1" + std::string(254, '0');
  EXPECT_NE(body(run(longest + ",10,60,.8\n")).find(",Overflow,"), std::string::npos);
  EXPECT_NE(body(run("1" + longest + ",10,60,.8\n")).find("field longer than 255 characters"),
            std::string::npos);
}

TEST(Table, SeparatorsHeaderBlankRowsCommentsLineEndsAndByteOrderMark) {
  const std::string sized = "9.6,7.2,19.09,960,,\n";
  const TableRun r =
      run("\xEF\xBB\xBF"
          "Voltage (V);Current (A);Frequency (Hz);Power factor (<=1)\r\n"
          "\r\n"
          "# a comment, with 1,2,3\n"
          "   \t \n"
          "  # an indented one\n"
          "120;10;60;.8\r\n"
          "120\t10\t60\t.8\n"
          "  120 , 10 ;60\t .8  \n"
          "120 10   60 .8\n"
          "120,10,60,.8");  // no line end at the end
  EXPECT_EQ(body(r), "6,120,10,60,.8," + sized + "7,120,10,60,.8," + sized + "8,120,10,60,.8," +
                         sized + "9,120,10,60,.8," + sized + "10,120,10,60,.8," + sized);
  EXPECT_EQ(r.messages, "");

  // Only the first row may be a header, and only when none of its fields is
  // a number: a row with a typing error is that row's error, not a header.
  EXPECT_EQ(body(run("E,I,f,pf\nV,I,f,pf\n")).substr(0, 2), "2,");
  EXPECT_EQ(body(run("120,10,6O,.8\n")), "1,120,10,,.8,,,,,?Redo from start,\n");
  EXPECT_EQ(body(run("#\n\nvolts amps\n120,10,60,.8\n")), "4,120,10,60,.8," + sized);
  // A byte-order mark is taken only at the start of the input.
  EXPECT_NE(body(run("120,10,60,.8\n\xEF\xBB\xBF"
                     "120,10,60,.8\n"))
                .find("2,,"),
            std::string::npos);
}

TEST(Table, JsonLinesKeepTheScreensDigitsAsStrings) {
  const TableRun r = run("120,10,60,.8\n5E8,1,60,.5\n120,0,60,.8\nabc,1,2,3\n", TableFormat::kJson);
  EXPECT_EQ(r.rows,
            "{\"line\":1,\"voltage\":\"120\",\"current\":\"10\",\"frequency\":\"60\","
            "\"power_factor\":\".8\",\"resistor_ohms\":\"9.6\",\"reactance_ohms\":\"7.2\","
            "\"inductor_mh\":\"19.09\",\"power_watts\":\"960\",\"error\":null,\"code\":null}\n"
            "{\"line\":2,\"voltage\":\"5E+08\",\"current\":\"1\",\"frequency\":\"60\","
            "\"power_factor\":\".5\",\"resistor_ohms\":\"2.5E+08\",\"reactance_ohms\":"
            "\"4.330127E+08\",\"inductor_mh\":\"1.148603E+09\",\"power_watts\":\"2.5E+08\","
            "\"error\":null,\"code\":null}\n"
            "{\"line\":3,\"voltage\":\"120\",\"current\":\"0\",\"frequency\":\"60\","
            "\"power_factor\":\".8\",\"resistor_ohms\":null,\"reactance_ohms\":null,"
            "\"inductor_mh\":null,\"power_watts\":null,"
            "\"error\":\"Division by zero at address 0E4F:0167\",\"code\":11}\n"
            "{\"line\":4,\"voltage\":null,\"current\":\"1\",\"frequency\":\"2\","
            "\"power_factor\":\"3\",\"resistor_ohms\":null,\"reactance_ohms\":null,"
            "\"inductor_mh\":null,\"power_watts\":null,\"error\":\"?Redo from start\","
            "\"code\":null}\n");
}

// Rows cut anywhere by the reads give the same table, and every row is
// handed on before the input is read again.
TEST(Table, RowsGoOutBeforeEachReadWhateverThePieces) {
  const std::string input = "v,i,f,pf\r\n120,10,60,.8\r\n\r\n230,2.5,50,.85\r\nx\r\n96,10,60,1";
  const std::string whole = run(input).rows;
  for (std::size_t chunk : {1, 2, 3, 7, 13}) {
    Collected rows, messages;
    Pieces pieces(input, chunk, rows.text);
    calculator::run_table({TableFormat::kCsv, "t.csv", "\n"}, pieces, rows, messages);
    EXPECT_EQ(rows.text, whole) << chunk;
    // At each read, the rows of every line read before it are out; the
    // header goes with the first row.
    for (std::size_t i = 0; i < pieces.written_at_reads.size(); ++i) {
      const std::string read = input.substr(0, std::min(i * chunk, input.size()));
      const std::size_t newline = read.rfind('\n');
      const TableRun so_far = run(newline == std::string::npos ? "" : read.substr(0, newline + 1));
      EXPECT_EQ(pieces.written_at_reads[i], so_far.summary.rows == 0 ? 0 : so_far.rows.size())
          << chunk << ", read " << i;
    }
  }
}

TEST(Table, ALineLongerThanARowIsItsRowsErrorAndTheNextIsSized) {
  for (std::size_t length : {calculator::kMaxRowLength + 1, std::size_t{5'000'000}}) {
    const std::string input = "120,10,60,.8\n" + std::string(length, '1') + "\r\n120,10,60,1\n";
    const TableRun r = run(input, TableFormat::kCsv, 4096);
    EXPECT_EQ(body(r),
              "1,120,10,60,.8,9.6,7.2,19.09,960,,\n"
              "2,,,,,,,,,line longer than 1024 characters,\n"
              "3,120,10,60,1,12,0,0,1200,,\n")
        << length;
    EXPECT_EQ(r.messages, "t.csv:2: line longer than 1024 characters\n");
  }
  // The longest row is still a row.
  const std::string padded = "120," + std::string(calculator::kMaxRowLength - 12, ' ') + "10,60,1";
  EXPECT_EQ(body(run(padded + "\r\n")), "1,120,10,60,1,12,0,0,1200,,\n");
}

}  // namespace
