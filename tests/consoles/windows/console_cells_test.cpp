// The screen model as console cells, and as virtual-terminal text.

#include "consoles/windows/console_cells.h"

#include <gtest/gtest.h>

#include "core/device/null_devices.h"

namespace consoles::windows {
namespace {

class WindowCellsTest : public testing::Test {
 protected:
  WindowCellsTest() {
    screen.set_colours(15, 1, 4);
    screen.clear();
    screen.move_cursor({25 - 1, 1});
    for (char c : std::string("AB")) screen.put_char(static_cast<uint8_t>(c));
    screen.set_cursor_shape(core::CursorShape::kUnderline);
  }
  core::SilentSpeaker speaker;
  core::Screen screen{80, speaker};
};

TEST_F(WindowCellsTest, AWindowOfTheScreensSizeHoldsItCellForCell) {
  const WindowCells view = window_cells(screen, 80, 25);
  EXPECT_EQ(view.at(0, 23), (ConsoleCell{u'A', 15, 1, false}));
  EXPECT_EQ(view.at(1, 23).attribute(), 0x1F);
  EXPECT_EQ(view.at(79, 0), (ConsoleCell{u' ', 15, 1, false}));
  EXPECT_EQ(view.cursor, (std::pair{2, 23}));
}

TEST_F(WindowCellsTest, ALargerWindowCentresTheScreenInTheBorderColour) {
  const WindowCells view = window_cells(screen, 100, 31);
  EXPECT_EQ(view.at(0, 0), (ConsoleCell{u' ', 4, 4, false}));
  EXPECT_EQ(view.at(9, 3).attribute(), 0x44);
  EXPECT_EQ(view.at(10, 3 + 23).glyph, u'A');
  EXPECT_EQ(view.cursor, (std::pair{12, 26}));
}

TEST_F(WindowCellsTest, ASmallerWindowShowsThePartAroundTheCursor) {
  screen.move_cursor({24, 70});
  const WindowCells view = window_cells(screen, 40, 10);
  // Rows 15 to 24 and columns 31 to 70 show; the cursor is in the last cell.
  EXPECT_EQ(view.cursor, (std::pair{39, 9}));
  screen.move_cursor({24, 1});
  const WindowCells left = window_cells(screen, 40, 10);
  EXPECT_EQ(left.at(0, 9).glyph, u'A');
  EXPECT_EQ(left.cursor, (std::pair{0, 9}));
}

TEST_F(WindowCellsTest, GlyphsAreCodePage437AndBlinkIsKept) {
  screen.move_cursor({1, 1});
  screen.set_colours(16 + 14, 2, 0);
  screen.put_char(0xC9);
  const WindowCells view = window_cells(screen, 80, 25);
  EXPECT_EQ(view.at(0, 0), (ConsoleCell{u'\u2554', 14, 2, true}));
  EXPECT_EQ(view.at(0, 0).attribute(), 0x2E);
}

TEST_F(WindowCellsTest, AHiddenCursorHasNoPlace) {
  screen.set_cursor_shape(core::CursorShape::kHidden);
  EXPECT_EQ(window_cells(screen, 80, 25).cursor, std::nullopt);
}

// The end's reasons and the line asking for a key, below the last screen in
// the console's own colours; a line wider than the window goes on in the row
// after, and the screen keeps the rows above them, centred there.
TEST_F(WindowCellsTest, LinesBelowTheScreenAreInTheConsolesOwnColours) {
  const std::u16string lines[] = {u"rlcalc: cannot open x", std::u16string(90, u'z'), u"Press"};
  const WindowCells view = window_cells(screen, 80, 30, lines, 0x07);
  EXPECT_EQ(view.rows, 30);
  // The screen centred in the 26 rows left: the border's row below it.
  EXPECT_EQ(view.at(0, 23).glyph, u'A');
  EXPECT_EQ(view.at(0, 25).attribute(), 0x44);
  EXPECT_EQ(view.at(0, 26), (ConsoleCell{u'r', 7, 0, false}));
  EXPECT_EQ(view.at(79, 26), (ConsoleCell{u' ', 7, 0, false}));
  EXPECT_EQ(view.at(79, 27).glyph, u'z');
  EXPECT_EQ(view.at(9, 28), (ConsoleCell{u'z', 7, 0, false}));
  EXPECT_EQ(view.at(10, 28).glyph, u' ');
  EXPECT_EQ(view.at(0, 29), (ConsoleCell{u'P', 7, 0, false}));
  EXPECT_EQ(view.cursor, (std::pair{2, 23}));
}

// Left on in a window at the end: the rows up to the cursor's from the top
// left with no border, each in its colours to the window's edge, the rest in
// the console's own colours with the cursor at its start; in a window with
// too few rows, the last rows kept and the cursor's row below them.
TEST_F(WindowCellsTest, TheScreenLeftInAWindowHasNoBorder) {
  struct Case {
    int columns, rows;
    int a_row;  // where row 24 and its AB go
  };
  for (const Case c : {Case{100, 30, 23}, Case{80, 25, 23}, Case{40, 10, 8}}) {
    const WindowCells view = left_cells(screen, c.columns, c.rows, 0x07);
    EXPECT_EQ(view.at(0, c.a_row).glyph, u'A') << c.columns;
    EXPECT_EQ(view.at(1, c.a_row).glyph, u'B') << c.columns;
    EXPECT_EQ(view.at(c.columns - 1, c.a_row), (ConsoleCell{u' ', 15, 1, false})) << c.columns;
    EXPECT_EQ(view.at(c.columns - 1, 0), (ConsoleCell{u' ', 15, 1, false})) << c.columns;
    for (int y = c.a_row + 1; y < c.rows; ++y)
      EXPECT_EQ(view.at(0, y), (ConsoleCell{u' ', 7, 0, false})) << c.columns << " " << y;
    EXPECT_EQ(view.cursor, (std::pair{0, c.a_row + 1})) << c.columns;
  }
  // A cursor at the start of a row keeps the rows above it.
  screen.move_cursor({20, 1});
  EXPECT_EQ(left_cells(screen, 100, 30, 0x07).cursor, (std::pair{0, 19}));
}

TEST(ColourTable, IsTheCgaColoursAsColorrefs) {
  const std::array<uint32_t, 16> table = cga_colour_table();
  EXPECT_EQ(table[1], 0xAA0000u);   // blue
  EXPECT_EQ(table[6], 0x0055AAu);   // brown
  EXPECT_EQ(table[15], 0xFFFFFFu);  // white
}

std::string ascii(const std::u16string& text) {
  return std::string(text.begin(), text.end());
}

TEST_F(WindowCellsTest, TerminalTextSendsOnlyChangedRowsInTwentyFourBitColours) {
  const WindowCells before = window_cells(screen, 80, 25);
  const std::string all = ascii(terminal_text(before, nullptr));
  EXPECT_EQ(all.rfind("\033[1;1H\033[0;38;2;255;255;255;48;2;0;0;170m ", 0), 0u);
  EXPECT_NE(all.find("\033[24;1H\033[0;38;2;255;255;255;48;2;0;0;170mAB  "), std::string::npos);
  EXPECT_TRUE(all.ends_with("\033[24;3H\033[4 q\033[?25h"));

  screen.put_char('C');
  screen.set_cursor_shape(core::CursorShape::kBlock);
  const std::string change = ascii(terminal_text(window_cells(screen, 80, 25), &before));
  EXPECT_EQ(change.rfind("\033[24;1H", 0), 0u);
  EXPECT_EQ(change.find("\033[1;1H"), std::string::npos);
  EXPECT_TRUE(change.ends_with("\033[24;4H\033[2 q\033[?25h"));

  screen.set_cursor_shape(core::CursorShape::kHidden);
  const WindowCells hidden = window_cells(screen, 80, 25);
  EXPECT_EQ(ascii(terminal_text(hidden, &hidden)), "\033[?25l");
}

// NO_COLOR: the console's own colours everywhere, the border too, and in
// Windows Terminal no colour at all, blinking kept.
TEST_F(WindowCellsTest, WithoutColoursEveryCellIsInTheConsolesOwn) {
  screen.move_cursor({1, 1});
  screen.set_colours(16 + 14, 2, 4);
  screen.put_char('X');
  WindowCells view = window_cells(screen, 100, 31);
  take_away_colours(view, 0x07);
  EXPECT_EQ(view.at(0, 0), (ConsoleCell{u' ', 7, 0, false}));
  EXPECT_EQ(view.at(10, 3), (ConsoleCell{u'X', 7, 0, true}));
  EXPECT_EQ(view.at(10, 26), (ConsoleCell{u'A', 7, 0, false}));
  const std::string text = ascii(terminal_text(view, nullptr));
  EXPECT_EQ(text.find(";38;"), std::string::npos);
  EXPECT_EQ(text.find(";48;"), std::string::npos);
  EXPECT_NE(text.find("\033[4;1H\033[0m          \033[0;5mX\033[0m "), std::string::npos);
}

}  // namespace
}  // namespace consoles::windows
