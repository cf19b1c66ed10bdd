/*
 * Checks questions answered at the keyboard: the prompt is printed, a line is read and converted
 * to a number or a string, and a line that doesn't fit is reported and asked for again. Tables run
 * typed answers through ask_number and ask_string, while convert_line and compare_strings are also
 * checked by themselves. The remaining tests follow the screen, breaks, insert mode and the
 * printer around a question. Keys are queued before the question is asked, so the count of unread
 * bytes shows how many answers it used up.
 */
#include "core/input/line_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "consoles/memory/memory_devices.h"
#include "consoles/memory/memory_keyboard.h"
#include "core/device/interruption.h"
#include "support/console_support.h"

namespace core {
namespace {

// For a text of blanks only, find_last_not_of returns npos, and adding 1 wraps it to 0, which
// gives an empty string.
std::string trimmed(std::string text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// As members are constructed in declaration order, the screen, printer and interruption come
// before the output, and the input, which refers to nearly all of them, comes last.
class LineInputTest : public ::testing::Test {
 protected:
  // Both ends are included.
  std::vector<std::string> rows(int from, int to) const {
    std::vector<std::string> texts;
    for (int r = from; r <= to; ++r) texts.push_back(row_text(screen_, r));
    return texts;
  }

  consoles::memory::MemorySpeaker speaker_;
  Screen screen_{80, speaker_};
  consoles::memory::MemoryPrinter printer_;
  Interruption interruption_;
  Output output_{screen_, printer_, interruption_};
  consoles::memory::MemoryKeyboard keyboard_{interruption_};
  consoles::memory::MemoryDisplay display_;
  LineInput input_{output_, keyboard_, display_, speaker_, interruption_};
};

// With its 20 characters and the "? " after it, this prompt puts the answer at column 23, so 58
// characters of an answer fit in the first row.
constexpr const char* kVoltage = "ENTER AC RMS VOLTAGE";

// An overflow is asked again like any other rejected line, but with an "Overflow" line in front of
// the usual message.
enum class Rejection { kNone, kRedo, kOverflow };

struct NumberCase {
  const char* typed;
  double value;  // when accepted
  Rejection rejection = Rejection::kNone;
};

void PrintTo(const NumberCase& n, std::ostream* os) {
  *os << '"' << n.typed << '"';
}

class NumberAnswerTest : public LineInputTest, public ::testing::WithParamInterface<NumberCase> {};

// A rejected answer is followed by 99, which is accepted.
TEST_P(NumberAnswerTest, ConvertsOrAsksAgain) {
  const NumberCase& n = GetParam();
  // An accepted answer leaves the 99 and its Enter unread, 3 bytes; a rejected one uses them for
  // the second question.
  keyboard_.add_bytes(std::string(n.typed) + "\r99\r");
  const arith::Single value = input_.ask_number(kVoltage);
  const std::string prompt = std::string(kVoltage) + "? ";
  switch (n.rejection) {
    case Rejection::kNone:
      EXPECT_EQ(value.to_double(), n.value);
      EXPECT_EQ(keyboard_.remaining(), 3u);
      EXPECT_EQ(rows(1, 2), (std::vector<std::string>{trimmed(prompt + n.typed), ""}));
      break;
    case Rejection::kRedo:
      EXPECT_EQ(value.to_double(), 99.0);
      EXPECT_EQ(rows(2, 4), (std::vector<std::string>{"?Redo from start", prompt + "99", ""}));
      break;
    case Rejection::kOverflow:
      EXPECT_EQ(value.to_double(), 99.0);
      EXPECT_EQ(rows(2, 5),
                (std::vector<std::string>{"Overflow", "?Redo from start", prompt + "99", ""}));
      break;
  }
  // The row follows from the lines printed: an accepted answer takes one row, a redo adds the
  // message and the second question, and an overflow adds one row more.
  EXPECT_EQ(screen_.cursor(), (Position{n.rejection == Rejection::kNone   ? 2
                                        : n.rejection == Rejection::kRedo ? 4
                                                                          : 5,
                                        1}));
}

constexpr Rejection kRedo = Rejection::kRedo;
constexpr Rejection kOverflow = Rejection::kOverflow;

// Blank input and a lone sign, point or exponent count as 0, and blanks inside a number are
// dropped. An exponent too large is an overflow even with a zero in front, as in 0E39. &HFFFF is
// read as a signed 16-bit number, hence -1. The cast values are what a single holds: near
// 123456789 singles lie 8 apart, so the nearest is 123456792.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberAnswerTest,
    ::testing::Values(
        NumberCase{"12", 12}, NumberCase{" 12 ", 12}, NumberCase{"1 2", 12},
        NumberCase{"1.5E3", 1500}, NumberCase{"1.5e3", 1500}, NumberCase{"-.5", -0.5},
        NumberCase{"+7", 7}, NumberCase{"1,2", 0, kRedo}, NumberCase{"1,000", 0, kRedo},
        NumberCase{"abc", 0, kRedo}, NumberCase{"12abc", 0, kRedo}, NumberCase{"", 0},
        NumberCase{"   ", 0}, NumberCase{".", 0}, NumberCase{"-", 0}, NumberCase{"+", 0},
        NumberCase{"E5", 0}, NumberCase{"1e40", 0, kOverflow}, NumberCase{"9E38", 0, kOverflow},
        NumberCase{"0E39", 0, kOverflow}, NumberCase{"1.7E38", static_cast<double>(1.7e38f)},
        NumberCase{"1e-39", 0}, NumberCase{"0E-40", 0}, NumberCase{"1D2", 100}, NumberCase{"5%", 5},
        NumberCase{"5!", 5}, NumberCase{"5#", 5}, NumberCase{"5%E2", 0, kRedo},
        NumberCase{"&H10", 16}, NumberCase{"&HFFFF", -1}, NumberCase{"&H10000", 0, kOverflow},
        NumberCase{"-&H10", 0, kRedo}, NumberCase{"1.2.3", 0, kRedo}, NumberCase{"1E5.5", 0, kRedo},
        NumberCase{"1e", 1}, NumberCase{"\"5\"", 0, kRedo}, NumberCase{"5-", 0, kRedo},
        NumberCase{"0.1", static_cast<double>(0.1f)}, NumberCase{"123456789", 123456792}));

struct StringCase {
  const char* typed;
  std::optional<std::string> stored;  // nullopt: "?Redo from start"
  // Holds for the answer finally returned, which is "after" when the typed one is rejected.
  bool equals_y;
};

// The brackets make leading and trailing spaces visible in a failure.
void PrintTo(const StringCase& s, std::ostream* os) {
  *os << '[' << s.typed << ']';
}

class StringAnswerTest : public LineInputTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringAnswerTest, ConvertsOrAsksAgain) {
  const StringCase& s = GetParam();
  keyboard_.add_bytes(std::string(s.typed) + "\rafter\r");
  const std::string answer = input_.ask_string("WOULD YOU LIKE A PRINTOUT (Y OR N)");
  if (s.stored) {
    EXPECT_EQ(answer, *s.stored);
    // The six unread bytes are "after" and its Enter, so the first line was accepted.
    EXPECT_EQ(keyboard_.remaining(), 6u);
  } else {
    EXPECT_EQ(answer, "after");
    EXPECT_EQ(row_text(screen_, 2), "?Redo from start");
  }
  EXPECT_EQ(compare_strings(answer, "Y") == 0, s.equals_y);
}

// Blanks around an answer are dropped, but those inside quotes are kept, so a quoted "Y " differs
// from Y. A missing closing quote is accepted, while text after a closing quote is not. A quote
// that doesn't come first is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Table, StringAnswerTest,
    ::testing::Values(StringCase{"Y", "Y", true}, StringCase{"y", "y", false},
                      StringCase{" Y", "Y", true}, StringCase{"Y ", "Y", true},
                      StringCase{"\"Y\"", "Y", true}, StringCase{"\"Y \"", "Y ", false},
                      StringCase{"YES", "YES", false}, StringCase{"Y N", "Y N", false},
                      StringCase{"", "", false}, StringCase{"Y,N", std::nullopt, false},
                      StringCase{"\"Y,N\"", "Y,N", false}, StringCase{"\"Y", "Y", true},
                      StringCase{"\"Y\"x", std::nullopt, false}, StringCase{"Y\"", "Y\"", false},
                      StringCase{" \" a ,b\" ", " a ,b", false}));

TEST(ConvertLineTest, SplitsFieldsAtCommasAndNeedsExactlyOnePerKind) {
  constexpr FieldKind kinds[] = {FieldKind::kNumber, FieldKind::kString, FieldKind::kNumber};
  using O = Conversion::Outcome;
  // The comma inside the quotes doesn't split the field, so this line has three fields and not
  // four.
  const Conversion accepted = convert_line(" 1 , \"a,b\" , 2 ", kinds);
  ASSERT_EQ(accepted.outcome, O::kAccepted);
  EXPECT_EQ(accepted.values,
            (std::vector<FieldValue>{arith::Single::from_integer(1), std::string("a,b"),
                                     arith::Single::from_integer(2)}));
  EXPECT_EQ(convert_line("1,x", kinds).outcome, O::kRedo);
  // The trailing comma opens a fourth, empty field, which is one too many.
  EXPECT_EQ(convert_line("1,x,2,", kinds).outcome, O::kRedo);
  EXPECT_EQ(convert_line("1 x,2", kinds).outcome, O::kRedo);
  // Three fields, of which the last two are empty; an empty field is valid for both kinds.
  EXPECT_EQ(convert_line("1,,", kinds).outcome, O::kAccepted);
  // Tabs and line feeds are skipped in front of a field and after a number, but the tab behind the
  // x belongs to the string.
  EXPECT_EQ(convert_line("\t\n1\t\n,\t\nx\t,2\n", kinds).values,
            (std::vector<FieldValue>{arith::Single::from_integer(1), std::string("x\t"),
                                     arith::Single::from_integer(2)}));
  const Conversion overflow = convert_line("1,x,1e39", kinds);
  EXPECT_EQ(overflow.outcome, O::kOverflow);
  // The first two fields convert, yet no values are handed out unless the whole line is accepted.
  EXPECT_TRUE(overflow.values.empty());
}

TEST(CompareStringsTest, ComparesUnsignedBytesThenLengths) {
  EXPECT_EQ(compare_strings("Y", "Y"), 0);
  EXPECT_EQ(compare_strings("", ""), 0);
  EXPECT_LT(compare_strings("Y", "y"), 0);
  EXPECT_LT(compare_strings("", "Y"), 0);
  EXPECT_LT(compare_strings("Y", "YES"), 0);
  EXPECT_GT(compare_strings("YES", "Y"), 0);
  // With signed characters 0x80 would be negative and sort before a; as an unsigned byte it is 128
  // against 97.
  EXPECT_GT(compare_strings("\x80", "a"), 0);
  // The first differing byte decides before the lengths are looked at.
  EXPECT_LT(compare_strings("AB", "B"), 0);
  // A view into a longer line ends where the view ends.
  const std::string_view line = "YES";
  EXPECT_EQ(compare_strings(line.substr(0, 1), "Y"), 0);
  EXPECT_LT(compare_strings(line.substr(0, 2), line), 0);
  EXPECT_EQ(compare_strings(line.substr(1, 1), "E"), 0);
}

// The printer is left selected on purpose: the question must reach the screen and not a single
// byte the printer.
TEST_F(LineInputTest, TheQuestionGoesToTheScreenWhateverTheLastChannel) {
  output_.select_printer();
  keyboard_.add_bytes("Y\r");
  EXPECT_EQ(input_.ask_string("Q"), "Y");
  EXPECT_TRUE(printer_.bytes().empty());
  EXPECT_EQ(row_text(screen_, 1), "Q? Y");
}

TEST_F(LineInputTest, AsksAgainUntilALineIsAccepted) {
  keyboard_.add_bytes("1e40\rabc\r120\r");
  EXPECT_EQ(input_.ask_number(kVoltage), arith::Single::from_integer(120));
  EXPECT_EQ(rows(1, 7),
            (std::vector<std::string>{"ENTER AC RMS VOLTAGE? 1e40", "Overflow", "?Redo from start",
                                      "ENTER AC RMS VOLTAGE? abc", "?Redo from start",
                                      "ENTER AC RMS VOLTAGE? 120", ""}));
}

// The prompt's 22 columns leave 58 a's in row 1 and 12 in row 2. Sixty Lefts (code 29) bring the
// cursor from index 70 to 10, back in row 1. Enter goes to the start of the row below the cursor,
// not below the answer, so NEXT overwrites four of the 12 a's and 8 remain.
TEST_F(LineInputTest, EnterOnTheFirstRowOfATwoRowAnswerEndsTheLineBelowIt) {
  const std::string answer(70, 'a');
  keyboard_.add_bytes(answer + std::string(60, '\x1d') + "\r");
  EXPECT_EQ(input_.ask_string("ENTER AC RMS VOLTAGE"), answer);
  EXPECT_EQ(screen_.cursor(), (Position{2, 1}));
  output_.print("NEXT", AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 2), "NEXT" + std::string(8, 'a'));
}

// The 58th character fills column 80 and the cursor moves to row 2 by itself. The line end after
// Enter then moves on to row 3, which leaves row 2 empty.
TEST_F(LineInputTest, AnAnswerEndingAtTheRightEdgeIsFollowedByAnEmptyRow) {
  const std::string answer(58, '1');
  keyboard_.add_bytes(answer + "\r");
  EXPECT_EQ(input_.ask_string(kVoltage), answer);
  EXPECT_EQ(row_text(screen_, 1), std::string(kVoltage) + "? " + answer);
  EXPECT_EQ(row_text(screen_, 2), "");
  EXPECT_EQ(screen_.cursor(), (Position{3, 1}));
}

// The screen scrolls twice, once when the answer wraps and once for the line end, so the prompt
// ends up in row 22 and the last 12 characters in row 23.
TEST_F(LineInputTest, AnAnswerOnRow24ScrollsAndTheLineEndFollowsIt) {
  screen_.move_cursor({24, 1});
  keyboard_.add_bytes(std::string(70, 'b') + "\r");
  input_.ask_string(kVoltage);
  EXPECT_EQ(row_text(screen_, 22), std::string(kVoltage) + "? " + std::string(58, 'b'));
  EXPECT_EQ(row_text(screen_, 23), std::string(12, 'b'));
  EXPECT_EQ(row_text(screen_, 24), "");
  EXPECT_EQ(screen_.cursor(), (Position{24, 1}));
}

// In the first answer 3 is inserted between 1 and 2. In the second, 6 replaces the 4; had insert
// mode carried over, the result would be 645.
TEST_F(LineInputTest, InsertModeEndsWithEachLine) {
  keyboard_.add_bytes("12\x1b[D\x1b[2~3\r45\x1b[D\x1b[D6\r");
  EXPECT_EQ(input_.ask_number(kVoltage), arith::Single::from_integer(132));
  EXPECT_EQ(input_.ask_number(kVoltage), arith::Single::from_integer(65));
}

TEST_F(LineInputTest, ABreakDuringAQuestionLeavesThroughBreakRequested) {
  keyboard_.add_bytes("12\x03");
  EXPECT_THROW(input_.ask_number(kVoltage), BreakRequested);
  // What was typed before the break stays on the screen.
  EXPECT_EQ(row_text(screen_, 1), "ENTER AC RMS VOLTAGE? 12");

  keyboard_.add_bytes("34\r");
  // The break is pending before the question is asked, so the three queued bytes stay unread.
  interruption_.post_break();
  EXPECT_THROW(input_.ask_number(kVoltage), BreakRequested);
  EXPECT_EQ(keyboard_.remaining(), 3u);
}

// While a print job is under way, the question is sent on before the job's
// end is waited for; once the job has ended, questions go out as the display
// holds them back again, so that a long transcript is written in blocks.
TEST(LineInputPrintJob, SendsTheQuestionOnOnlyWhileAJobIsUnderWay) {
  struct FlushCountingDisplay : consoles::memory::MemoryDisplay {
    // Only counts the calls and doesn't pass them on to the base class.
    void flush() override { ++flushes; }
    int flushes = 0;
  };
  consoles::memory::MemorySpeaker speaker;
  Screen screen(80, speaker);
  consoles::memory::MemoryPrinter printer;
  Interruption interruption;
  Output output(screen, printer, interruption);
  consoles::memory::MemoryKeyboard keyboard(interruption);
  FlushCountingDisplay display;
  LineInput input(output, keyboard, display, speaker, interruption);
  keyboard.add_bytes("Y\rN\rN\r");

  input.ask_string("Q");
  EXPECT_EQ(display.flushes, 0);
  // Printing a line to the printer puts a job under way. The next question flushes the display
  // once; by the question after that the job has ended and the count stays at 1.
  output.select_printer();
  output.print("REPORT", AfterPrint::kLineEnd);
  input.ask_string("Q");
  EXPECT_EQ(display.flushes, 1);
  input.ask_string("Q");
  EXPECT_EQ(display.flushes, 1);
}

}  // namespace
}  // namespace core
