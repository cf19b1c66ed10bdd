/*
 * Exercises Screen directly: a grid of cells, each a character code with a colour attribute, where
 * rows 1 to 24 hold scrolling text and row 25 stays apart. Most tests send bytes through put_char,
 * which either writes and advances the cursor or acts on a control code, then compare cells,
 * cursor and scroll count. Colours set earlier decide the attribute of later writes, clears and
 * scrolled-in rows, so the order of calls matters. A recording observer shows what the screen
 * still held when it announced a scroll or a clear.
 */
#include "core/screen/screen.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arith/run_error.h"
#include "consoles/memory/memory_devices.h"

namespace core {
namespace {

// Returns the row at full width, trailing blanks included, which is why expected texts go through
// padded.
std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (const Cell& cell : screen.row(row)) text.push_back(static_cast<char>(cell.code));
  return text;
}

std::string padded(std::string_view text, int width) {
  std::string row(text);
  row.resize(static_cast<std::size_t>(width), ' ');
  return row;
}

class ScreenTest : public ::testing::Test {
 protected:
  void put(std::string_view text) {
    for (char c : text) screen_.put_char(static_cast<uint8_t>(c));
  }
  // Writes "ROW n" on each of rows 1 to 24, leaving the cursor on row 24.
  void fill_rows() {
    // The line end comes before each row but the first. Placed after the text, the one on row 24
    // would scroll ROW 1 away before the test begins.
    for (int r = 1; r <= Screen::kTextRows; ++r) {
      if (r > 1) screen_.line_end();
      put("ROW " + std::to_string(r));
    }
  }

  consoles::memory::MemorySpeaker speaker_;
  Screen screen_{80, speaker_};
};

TEST_F(ScreenTest, StartsClearedInLightGreyWithTheSoftKeyLineOff) {
  for (int r = 1; r <= Screen::kTextRows; ++r) {
    for (const Cell& cell : screen_.row(r)) EXPECT_EQ(cell, (Cell{' ', 0x07}));
  }
  for (const Cell& cell : screen_.row(25)) EXPECT_EQ(cell, (Cell{0, 0x07}));
  EXPECT_EQ(screen_.cursor(), (Position{1, 1}));
  EXPECT_EQ(screen_.cursor_shape(), CursorShape::kHidden);
  EXPECT_EQ(screen_.attribute(), 0x07);
  EXPECT_EQ(screen_.foreground(), 7);
  EXPECT_EQ(screen_.background(), 0);
  EXPECT_EQ(screen_.border(), 0);
  EXPECT_EQ(screen_.scroll_count(), 0u);
}

TEST_F(ScreenTest, WritesWithTheCurrentAttributeAndAdvances) {
  put("AB");
  screen_.set_colours(14, 2, 0);
  put("C");
  EXPECT_EQ(screen_.cell(1, 1), (Cell{'A', 0x07}));
  EXPECT_EQ(screen_.cell(1, 3), (Cell{'C', 0x2E}));
  EXPECT_EQ(screen_.cursor(), (Position{1, 4}));
}

TEST_F(ScreenTest, ControlCodesWithoutAMeaningAreWrittenAsCharacters) {
  // The cursor returns to the first cell after each code, so each must overwrite the one before
  // it. Code 0 is stored as 0, not turned into a blank.
  for (uint8_t code : {0, 1, 8, 9, 11, 27, 30, 31, 127, 255}) {
    screen_.put_char(code);
    EXPECT_EQ(screen_.cell(1, 1).code, code);
    EXPECT_EQ(screen_.cursor(), (Position{1, 2}));
    screen_.move_cursor({1, 1});
  }
}

TEST_F(ScreenTest, BellSoundsWithoutMovingOrWriting) {
  put("X\a");
  EXPECT_EQ(speaker_.sounds(), std::vector<Sound>{Sound::kBell});
  EXPECT_EQ(screen_.cursor(), (Position{1, 2}));
  EXPECT_EQ(screen_.cell(1, 2).code, ' ');
}

TEST_F(ScreenTest, LineFeedAndCarriageReturnEndTheLine) {
  for (uint8_t code : {10, 13}) {
    screen_.move_cursor({5, 30});
    screen_.put_char(code);
    EXPECT_EQ(screen_.cursor(), (Position{6, 1}));
    EXPECT_EQ(row_text(screen_, 5), padded("", 80));
  }
}

TEST_F(ScreenTest, FormFeedClears) {
  put("TEXT\f");
  EXPECT_EQ(row_text(screen_, 1), padded("", 80));
  EXPECT_EQ(screen_.cursor(), (Position{1, 1}));
}

TEST_F(ScreenTest, CursorRightMovesWithoutWritingAndWrapsLikeAWrite) {
  put("AB");
  screen_.move_cursor({1, 1});
  screen_.put_char(28);
  EXPECT_EQ(screen_.cursor(), (Position{1, 2}));
  EXPECT_EQ(row_text(screen_, 1).substr(0, 2), "AB");

  screen_.move_cursor({3, 80});
  screen_.put_char(28);
  EXPECT_EQ(screen_.cursor(), (Position{4, 1}));

  screen_.move_cursor({24, 80});
  screen_.put_char(28);
  EXPECT_EQ(screen_.cursor(), (Position{24, 1}));
  EXPECT_EQ(screen_.scroll_count(), 1u);
}

TEST_F(ScreenTest, CursorLeftGoesBackToTheEndOfTheRowAbove) {
  struct Case {
    Position from, to;
  };
  // Stepping left from column 1 lands in column 80 of the row above; at the top left corner there
  // is nowhere to go and the cursor stays.
  for (const Case& c :
       {Case{{4, 10}, {4, 9}}, Case{{4, 1}, {3, 80}}, Case{{1, 2}, {1, 1}}, Case{{1, 1}, {1, 1}}}) {
    screen_.move_cursor(c.from);
    screen_.put_char(29);
    EXPECT_EQ(screen_.cursor(), c.to) << c.from.row << "," << c.from.column;
  }
  EXPECT_EQ(screen_.scroll_count(), 0u);
}

TEST_F(ScreenTest, ACharacterInTheLastColumnLeavesTheCursorOnTheNextRow) {
  // The wrap happens with the write to column 80, not with the next character, so the line end
  // that follows moves down a second row.
  screen_.move_cursor({2, 80});
  put("Z");
  EXPECT_EQ(screen_.cell(2, 80).code, 'Z');
  EXPECT_EQ(screen_.cursor(), (Position{3, 1}));
  screen_.line_end();
  EXPECT_EQ(screen_.cursor(), (Position{4, 1}));
}

TEST_F(ScreenTest, ALongTextWrapsOntoTheFollowingRows) {
  put(std::string(170, 'x'));
  EXPECT_EQ(row_text(screen_, 1), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen_, 2), std::string(80, 'x'));
  EXPECT_EQ(row_text(screen_, 3), padded("xxxxxxxxxx", 80));
  EXPECT_EQ(screen_.cursor(), (Position{3, 11}));
}

// Records the start of row 1 at the moment of each call. As the screen calls before it changes
// anything, the text is that of the row about to be lost. Six characters are enough to tell "ROW 1
// " from "ROW 10".
class RowRecorder : public ScreenObserver {
 public:
  void row_scrolling_off(const Screen& screen) override {
    events.push_back("scroll " + row_text(screen, 1).substr(0, 6));
  }
  void clearing(const Screen& screen) override {
    events.push_back("clear " + row_text(screen, 1).substr(0, 6));
  }
  std::vector<std::string> events;
};

TEST_F(ScreenTest, ScrollingMovesTheTextAreaUpAndLeavesRowTwentyFive) {
  RowRecorder recorder;
  screen_.add_observer(&recorder);
  fill_rows();
  // Changed after the rows are filled, so that the row scrolled in at 24 shows the new attribute
  // 0x1F while row 25 keeps its old 0x07.
  screen_.set_colours(15, 1, 0);
  screen_.line_end();

  EXPECT_EQ(recorder.events, std::vector<std::string>{"scroll ROW 1 "});
  EXPECT_EQ(screen_.scroll_count(), 1u);
  EXPECT_EQ(screen_.cursor(), (Position{24, 1}));
  EXPECT_EQ(row_text(screen_, 1), padded("ROW 2", 80));
  EXPECT_EQ(row_text(screen_, 23), padded("ROW 24", 80));
  for (const Cell& cell : screen_.row(24)) EXPECT_EQ(cell, (Cell{' ', 0x1F}));
  for (const Cell& cell : screen_.row(25)) EXPECT_EQ(cell, (Cell{0, 0x07}));
  // The screen was given the recorder's address and outlives this local, so it must be taken off
  // before the test returns.
  screen_.remove_observer(&recorder);
}

TEST_F(ScreenTest, WritingPastTheEndOfRowTwentyFourScrolls) {
  fill_rows();
  // Q fills the last cell of row 24 and scrolls at once, which carries it up to row 23; R then
  // starts the fresh row.
  screen_.move_cursor({24, 80});
  put("QR");
  EXPECT_EQ(screen_.scroll_count(), 1u);
  EXPECT_EQ(screen_.cell(23, 80).code, 'Q');
  EXPECT_EQ(row_text(screen_, 24), padded("R", 80));
  EXPECT_EQ(screen_.cursor(), (Position{24, 2}));
}

TEST_F(ScreenTest, ClearingTellsObserversFirstThenBlanksEveryRowInTheAttribute) {
  RowRecorder recorder;
  screen_.add_observer(&recorder);
  put("HELLO");
  screen_.set_colours(15, 1, 4);
  screen_.clear();
  screen_.remove_observer(&recorder);
  // This second clear must add no event, as the recorder has been removed.
  screen_.clear();

  EXPECT_EQ(recorder.events, std::vector<std::string>{"clear HELLO "});
  for (int r = 1; r <= Screen::kTextRows; ++r) {
    for (const Cell& cell : screen_.row(r)) EXPECT_EQ(cell, (Cell{' ', 0x1F}));
  }
  for (const Cell& cell : screen_.row(25)) EXPECT_EQ(cell, (Cell{0, 0x1F}));
  EXPECT_EQ(screen_.cursor(), (Position{1, 1}));
}

TEST_F(ScreenTest, SetColoursMakesTheAttributeAndBorder) {
  struct Case {
    int f, b, d;
    uint8_t attribute;
    int border;
  };
  // The attribute holds the foreground's low four bits, the background's low three bits shifted
  // left by four, and 0x80 when the foreground is 16 or more. So 23 on 15 gives 0x07 + 0x70 + 0x80
  // = 0xF7. A background of 8 or more adds 16 to the border instead: 8 with border 3 gives 19. The
  // getters still return the numbers as they were passed.
  const Case cases[] = {
      {15, 1, 4, 0x1F, 4}, {7, 0, 0, 0x07, 0},    {16, 0, 0, 0x80, 0},  {31, 7, 15, 0xFF, 15},
      {0, 8, 3, 0x00, 19}, {23, 15, 0, 0xF7, 16}, {8, 9, 15, 0x18, 31}, {0, 0, 0, 0x00, 0},
  };
  for (const Case& c : cases) {
    screen_.set_colours(c.f, c.b, c.d);
    EXPECT_EQ(screen_.attribute(), c.attribute) << c.f << "," << c.b << "," << c.d;
    EXPECT_EQ(screen_.border(), c.border) << c.f << "," << c.b << "," << c.d;
    EXPECT_EQ(screen_.foreground(), c.f);
    EXPECT_EQ(screen_.background(), c.b);
  }
}

TEST_F(ScreenTest, ColoursOutOfRangeRaiseIllegalFunctionCallAndChangeNothing) {
  // These differ from the zeros used as valid arguments below, so a call that stored some values
  // before rejecting another would be noticed.
  screen_.set_colours(14, 2, 3);
  struct Case {
    int f, b, d;
  };
  for (const Case& c : {Case{32, 0, 0}, Case{-1, 0, 0}, Case{0, 16, 0}, Case{0, -1, 0},
                        Case{0, 0, 16}, Case{0, 0, -1}}) {
    try {
      screen_.set_colours(c.f, c.b, c.d);
      ADD_FAILURE() << "no error for " << c.f << "," << c.b << "," << c.d;
    } catch (const arith::RunError& e) {
      EXPECT_EQ(e.code(), arith::kIllegalFunctionCall);
    }
    EXPECT_EQ(screen_.attribute(), 0x2E);
    EXPECT_EQ(screen_.foreground(), 14);
    EXPECT_EQ(screen_.background(), 2);
    EXPECT_EQ(screen_.border(), 3);
  }
}

TEST_F(ScreenTest, NewColoursDoNotRepaintWhatIsWritten) {
  put("A");
  screen_.set_colours(15, 1, 4);
  EXPECT_EQ(screen_.cell(1, 1), (Cell{'A', 0x07}));
  EXPECT_EQ(screen_.cell(1, 2), (Cell{' ', 0x07}));
}

TEST_F(ScreenTest, MoveCursorStaysInTheTextArea) {
  // Each coordinate is clamped by itself, and the row to 24, so the cursor cannot be put on row
  // 25.
  screen_.move_cursor({25, 81});
  EXPECT_EQ(screen_.cursor(), (Position{24, 80}));
  screen_.move_cursor({0, 0});
  EXPECT_EQ(screen_.cursor(), (Position{1, 1}));
}

TEST_F(ScreenTest, WriteAtLeavesTheCursorWhereItIs) {
  screen_.set_colours(4, 0, 0);
  screen_.move_cursor({3, 3});
  screen_.write_at({10, 20}, '*');
  EXPECT_EQ(screen_.cell(10, 20), (Cell{'*', 0x04}));
  EXPECT_EQ(screen_.cursor(), (Position{3, 3}));
}

TEST_F(ScreenTest, WriteAtOutsideTheScreenWritesNothing) {
  const auto all_cells = [this] {
    std::vector<Cell> cells;
    for (int row = 1; row <= Screen::kRows; ++row) {
      // The cells are copied out, because a span only views them and a saved view would not
      // preserve the earlier state.
      const std::span<const Cell> r = screen_.row(row);
      cells.insert(cells.end(), r.begin(), r.end());
    }
    return cells;
  };
  const std::vector<Cell> before = all_cells();
  // The whole screen is compared because a bad column could land in a neighbouring row: in a flat
  // array of 80-cell rows, column 81 of row 1 would be column 1 of row 2.
  for (const Position p : {Position{0, 1}, Position{26, 1}, Position{-1, 5}, Position{30000, 1},
                           Position{1, 0}, Position{1, 81}})
    screen_.write_at(p, '*');
  EXPECT_EQ(all_cells(), before);
}

TEST(NarrowScreen, WrapsAndStepsBackAtColumnForty) {
  SilentSpeaker speaker;
  Screen screen(40, speaker);
  EXPECT_EQ(screen.row(1).size(), 40u);
  // The wrap and the step back both follow the width given to the constructor, so the last column
  // here is 40.
  screen.move_cursor({1, 40});
  screen.put_char('W');
  EXPECT_EQ(screen.cursor(), (Position{2, 1}));
  screen.put_char(29);
  EXPECT_EQ(screen.cursor(), (Position{1, 40}));
}

}  // namespace
}  // namespace core
