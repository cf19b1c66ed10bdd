/*
 * Drives an Output through its print, tab and channel-switching calls and reads the results back
 * from an 80-column Screen and an in-memory printer. Items go to the selected channel. On the
 * screen, tab and print share one cursor, so the expected cells follow from where the earlier
 * calls left it, and several tests place it with move_cursor to choose how much of the line
 * remains. The last test builds its own devices, because it needs a printer whose hand_over can be
 * counted and made to fail.
 */
#include "core/output/output.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <string_view>

#include "arith/run_error.h"
#include "consoles/memory/memory_devices.h"
#include "support/console_support.h"

namespace core {
namespace {

using arith::Single;

// Members are built in declaration order, so the speaker must stay before the screen that takes
// it, and out_ after the three it is given.
class OutputTest : public ::testing::Test {
 protected:
  consoles::memory::MemorySpeaker speaker_;
  Screen screen_{80, speaker_};
  consoles::memory::MemoryPrinter printer_;
  Interruption interruption_;
  Output out_{screen_, printer_, interruption_};
};

TEST_F(OutputTest, TabToEighteenThenATextThatEndsTheLine) {
  const std::string text(47, 'R');
  out_.tab(num(18));
  out_.print(text, AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 1), std::string(17, ' ') + text);
  EXPECT_EQ(screen_.cell(1, 18).code, 'R');
  EXPECT_EQ(screen_.cell(1, 64).code, 'R');
  EXPECT_EQ(screen_.cell(1, 65).code, ' ');
  EXPECT_EQ(screen_.cursor(), (Position{2, 1}));
}

TEST_F(OutputTest, TabMovesToItsColumnOrEndsTheLineFirst) {
  struct Case {
    int from_column;
    float n;
    int row, column;  // where the cursor ends, from row 5
  };
  // The number is rounded first: 18.5 gives 19, 18.49 gives 18. Above 80 it wraps by the line
  // width, so 100 gives 20 and 32767 gives 47, as 32767 = 409 * 80 + 47. Anything below 1 counts
  // as column 1. A target left of the cursor ends the line first, hence row 6; a target equal to
  // the cursor's column leaves it in place.
  const Case cases[] = {
      {1, 18, 5, 18},      {1, 81, 5, 1},    {1, 1, 5, 1},      {1, 0, 5, 1},
      {1, -7, 5, 1},       {10, 1, 6, 1},    {10, 0, 6, 1},     {10, -3, 6, 1},
      {10, 81, 6, 1},      {10, 5, 6, 5},    {10, 10, 5, 10},   {10, 18.5f, 5, 19},
      {10, 18.49f, 5, 18}, {10, 100, 5, 20}, {10, 161, 6, 1},   {1, 32767, 5, 47},
      {80, 80, 5, 80},     {80, 79, 6, 79},  {1, -32768, 5, 1}, {10, 9.5f, 5, 10},
  };
  for (const Case& c : cases) {
    screen_.clear();
    // Filled with 'x' so that blanks written by the tab can be told from blanks already there;
    // write_at leaves the cursor alone, so column 80 wraps nothing.
    for (int r : {5, 6}) {
      for (int k = 1; k <= 80; ++k) screen_.write_at({r, k}, 'x');
    }
    screen_.move_cursor({5, c.from_column});
    out_.tab(num(c.n));
    const std::string where =
        "tab " + std::to_string(c.n) + " from " + std::to_string(c.from_column);
    EXPECT_EQ(screen_.cursor(), (Position{c.row, c.column})) << where;
    // The blanks are written: every cell the tab passed over is cleared.
    const int first = c.row == 5 ? c.from_column : 1;
    for (int k = first; k < c.column; ++k) EXPECT_EQ(screen_.cell(c.row, k).code, ' ') << where;
    EXPECT_EQ(screen_.cell(c.row, c.column).code, 'x') << where;
  }
}

TEST_F(OutputTest, TabOutOfRangeOverflowsBeforeSendingAnything) {
  // The limits 32767 and -32768 themselves pass in the table above. Starting in mid-line makes a
  // line end or a blank sent too early show as a cursor move.
  for (float n : {32767.5f, -32768.5f, 1e6f, -1e9f}) {
    screen_.move_cursor({3, 40});
    EXPECT_EQ(error_of([&] { out_.tab(num(n)); }), arith::kOverflow) << n;
    EXPECT_EQ(screen_.cursor(), (Position{3, 40}));
    out_.select_printer();
    EXPECT_EQ(error_of([&] { out_.tab(num(n)); }), arith::kOverflow) << n;
    out_.select_screen();
  }
  EXPECT_EQ(printer_.bytes(), "");
}

TEST_F(OutputTest, ANumberItemIsItsTextAndOneBlank) {
  // A number that is not negative has a blank where the minus would stand, so 9.6 is " 9.6", and
  // the item's own blank follows it before the bar.
  out_.print("IS ");
  out_.print(num(9.6f));
  out_.print("|", AfterPrint::kLineEnd);
  out_.print("IS ");
  out_.print(num(-9.6f), AfterPrint::kLineEnd);
  out_.print(num(0), AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 1), "IS  9.6 |");
  EXPECT_EQ(row_text(screen_, 2), "IS -9.6");
  EXPECT_EQ(screen_.cell(2, 8).code, ' ');
  EXPECT_EQ(row_text(screen_, 3), " 0");
  EXPECT_EQ(screen_.cursor(), (Position{4, 1}));
}

TEST_F(OutputTest, FitRuleNearTheEndOfTheLine) {
  struct Case {
    int from_column;
    std::string_view text;
    int row;  // where the item starts, from row 1
  };
  // An item fits if start column + length - 1 is at most 80: from 75, six characters end at 80,
  // while seven would end at 81 and move whole to row 2.
  const Case cases[] = {
      {75, "ABCDEF", 1},   // exactly fills the rest of the line
      {75, "ABCDEFG", 2},  // one too long
      {1, "", 1},         {80, "A", 1}, {80, "AB", 2},
  };
  for (const Case& c : cases) {
    screen_.clear();
    screen_.move_cursor({1, c.from_column});
    out_.print(c.text);
    const int column = c.row == 1 ? c.from_column : 1;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      EXPECT_EQ(screen_.cell(c.row, column + static_cast<int>(i)).code, c.text[i]) << c.text;
    }
  }
  screen_.clear();
  screen_.move_cursor({1, 75});
  out_.print("ABCDEF");
  EXPECT_EQ(screen_.cursor(), (Position{2, 1}));
}

TEST_F(OutputTest, ANumberThatDoesNotFitMovesToTheNextRow) {
  // The blank after a number counts in the fit. " 12.34" is six characters, seven with its blank:
  // from column 75 only six cells are left, so it moves down; from 74 it fills the row exactly and
  // the cursor wraps.
  screen_.move_cursor({1, 75});
  out_.print(num(12.34f));
  EXPECT_EQ(row_text(screen_, 1), "");
  EXPECT_EQ(row_text(screen_, 2), " 12.34");
  EXPECT_EQ(screen_.cursor(), (Position{2, 8}));

  screen_.move_cursor({5, 74});
  out_.print(num(12.34f));
  EXPECT_EQ(row_text(screen_, 5), std::string(73, ' ') + " 12.34");
  EXPECT_EQ(screen_.cursor(), (Position{6, 1}));
}

TEST_F(OutputTest, ALongTextAtTheStartOfALineWrapsWithoutALineEndBefore) {
  // Moving down gains nothing at column 1, so the fit rule is skipped and the text wraps at column
  // 80.
  out_.print(std::string(100, 'L'), AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 1), std::string(80, 'L'));
  EXPECT_EQ(row_text(screen_, 2), std::string(20, 'L'));
  EXPECT_EQ(screen_.cursor(), (Position{3, 1}));
}

// A row knows where its line goes on in the next one: wrapped at the last
// column or broken by the fit rule or a tab, but not ended by the statement;
// the mark moves with the row when the screen scrolls, and a clear drops it.
TEST_F(OutputTest, RowsOfOneStatementAreMarkedAsOneLine) {
  // The mark is the number of columns used before the line went on. The first text takes 31; 60
  // more do not fit, so row 1 is marked 31. The 90 W's leave row 2 at 60, fill row 3 (80) and put
  // 10 on row 4, which the statement ends (0). Later the tab to 70 uses 69 columns of row 6 before
  // the tab back to 18 breaks it.
  out_.print("THE REQUIRED REACTIVE VALUE IS ");
  out_.print(std::string(60, 'V'));  // the fit rule
  out_.print(std::string(90, 'W'));  // the fit rule, and a wrap
  out_.tab(num(18));
  out_.print("END", AfterPrint::kLineEnd);
  out_.print("NEXT", AfterPrint::kLineEnd);
  out_.tab(num(70));
  out_.tab(num(18));  // a tab past its column
  out_.print("", AfterPrint::kLineEnd);
  const int expected[] = {31, 60, 80, 0, 0, 69, 0, 0};
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(screen_.continued_at(row), expected[row - 1]) << row;
  // Two rows scroll away: the third row is now the first.
  for (int i = 0; i < 18; ++i) out_.print("", AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 2), std::string(10, 'W') + std::string(7, ' ') + "END");
  const int scrolled[] = {80, 0, 0, 69, 0};
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(screen_.continued_at(row), scrolled[row - 1]) << row;
  EXPECT_EQ(screen_.continued_at(24), 0);
  out_.clear_screen();
  EXPECT_EQ(screen_.continued_at(1), 0);
}

TEST_F(OutputTest, AFullLineFollowedByALineEndLeavesAnEmptyRow) {
  // The 80th character already moves the cursor to row 2, so the line end takes it on to row 3.
  out_.print(std::string(80, 'F'), AfterPrint::kLineEnd);
  out_.print("NEXT", AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 2), "");
  EXPECT_EQ(row_text(screen_, 3), "NEXT");
}

TEST_F(OutputTest, AnEmptyItemThatEndsTheLineMakesABlankLine) {
  out_.print("A", AfterPrint::kLineEnd);
  out_.print("", AfterPrint::kLineEnd);
  out_.print("B", AfterPrint::kLineEnd);
  EXPECT_EQ(row_text(screen_, 2), "");
  EXPECT_EQ(row_text(screen_, 3), "B");
}

TEST_F(OutputTest, OutputOnRowTwentyFourScrollsAndLeavesRowTwentyFive) {
  out_.set_colours(15, 1, 4);
  out_.clear_screen();
  for (int r = 1; r <= 24; ++r) out_.print("LINE " + std::to_string(r), AfterPrint::kLineEnd);
  EXPECT_EQ(screen_.scroll_count(), 1u);
  EXPECT_EQ(row_text(screen_, 1), "LINE 2");
  EXPECT_EQ(row_text(screen_, 23), "LINE 24");
  EXPECT_EQ(row_text(screen_, 24), "");
  EXPECT_EQ(screen_.cursor(), (Position{24, 1}));
  for (const Cell& cell : screen_.row(25)) EXPECT_EQ(cell, (Cell{0, 0x1F}));
}

TEST_F(OutputTest, ScreenOperationsIgnoreTheCurrentChannel) {
  out_.select_printer();
  out_.screen_char('A');
  out_.screen_line_end();
  out_.screen_char('B');
  EXPECT_EQ(row_text(screen_, 1), "A");
  EXPECT_EQ(row_text(screen_, 2), "B");
  EXPECT_EQ(printer_.bytes(), "");
}

// A printer that collects the report is handed it when the output turns
// from the printer back to the screen, once for each turn, and its failure
// raises its error there, leaving the screen the channel.
TEST(OutputHandOver, TurningBackToTheScreenHandsTheReportOver) {
  class Collecting : public consoles::memory::MemoryPrinter {
   public:
    uint8_t hand_over() override {
      ++hand_overs;
      return status;
    }
    int hand_overs = 0;
    uint8_t status = 0;
  } printer;
  consoles::memory::MemorySpeaker speaker;
  Screen screen{80, speaker};
  Interruption interruption;
  Output out{screen, printer, interruption};

  out.select_screen();
  EXPECT_EQ(printer.hand_overs, 0);
  out.select_printer();
  out.print("AB");
  out.select_screen();
  out.select_screen();
  EXPECT_EQ(printer.hand_overs, 1);

  printer.status = kPrinterIoError | kPrinterOutOfPaper;
  out.select_printer();
  out.print("C");
  EXPECT_EQ(error_of([&] { out.select_screen(); }), arith::kOutOfPaper);
  EXPECT_EQ(printer.hand_overs, 2);
  // The error came after the switch, so this goes to the screen and the printer's bytes stay as
  // they were.
  out.print("D");
  EXPECT_EQ(printer.bytes(), "ABC");
  EXPECT_EQ(row_text(screen, 1), "D");
}

}  // namespace
}  // namespace core
