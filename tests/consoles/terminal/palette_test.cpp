/*
 * Checks the way from CGA colours and attribute bytes to terminal output. Colour numbers are
 * mapped first, then attributes become a style and its escape sequence, and last, characters
 * written into an 80 column screen are read back as rows of text and compared whole, line ends
 * included.
 */
#include "consoles/terminal/palette.h"

#include <gtest/gtest.h>

#include <string>

#include "consoles/memory/memory_devices.h"
#include "consoles/terminal/renderer.h"
#include "core/screen/screen.h"

namespace consoles::terminal {
namespace {

// The cube's levels are 0, 95, 135, 175, 215 and 255, so AA hex (170) goes to level 3 and 55 hex
// (85) to level 1. Brown, AA5500, is 16 + 36 * 3 + 6 * 1 = 130.
TEST(TerminalPalette, CgaColoursTakeTheNearestXterm256Entries) {
  // Light grey and dark grey fall on the grey ramp, the others in the cube.
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour)
    EXPECT_EQ(nearest_xterm256(core::cga_rgb(colour)), expected[colour]) << "CGA colour " << colour;
}

TEST(TerminalPalette, AnsiColoursSwapBlueAndRed) {
  // CGA has blue in bit 0 and red in bit 2, ANSI the reverse; the bright bit 3 stays. So 6 (110)
  // becomes 3 (011) and 12 becomes 9.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour)
    EXPECT_EQ(ansi_colour(colour), expected[colour]) << "CGA colour " << colour;
}

TEST(TerminalPalette, AttributeBecomesStyleAndSgrInEveryMode) {
  struct Case {
    uint8_t attribute;
    ColourMode mode;
    CellStyle style;
    const char* sgr;
  };
  // With eight colours a bright foreground becomes its dark one in bold: 15 is 7 and bold. Without
  // colours both planes are -1 and only blink is left.
  const Case cases[] = {
      {0x1F, ColourMode::kXterm256, {231, 19, false, false}, "\033[0;38;5;231;48;5;19m"},
      {0x1F, ColourMode::kAnsi16, {15, 4, false, false}, "\033[0;97;44m"},
      {0x1F, ColourMode::kAnsi8, {7, 4, true, false}, "\033[0;1;37;44m"},
      {0x1F, ColourMode::kNone, {-1, -1, false, false}, "\033[0m"},
      {0x07, ColourMode::kAnsi16, {7, 0, false, false}, "\033[0;37;40m"},
      {0x07, ColourMode::kAnsi8, {7, 0, false, false}, "\033[0;37;40m"},
      // Blink is bit 7; the background has bits 4 to 6 only.
      {0x9C, ColourMode::kAnsi16, {9, 4, false, true}, "\033[0;5;91;44m"},
      {0xF0, ColourMode::kXterm256, {16, 248, false, true}, "\033[0;5;38;5;16;48;5;248m"},
      {0x80, ColourMode::kNone, {-1, -1, false, true}, "\033[0;5m"},
  };
  for (const Case& c : cases) {
    const CellStyle style = cell_style(c.attribute, c.mode);
    EXPECT_EQ(style, c.style) << "attribute " << int(c.attribute);
    EXPECT_EQ(sgr(style, c.mode), c.sgr) << "attribute " << int(c.attribute);
  }
}

TEST(TerminalPalette, BorderIsItsColourOnBothPlanes) {
  EXPECT_EQ(border_style(4, ColourMode::kXterm256), (CellStyle{124, 124, false, false}));
  EXPECT_EQ(border_style(12, ColourMode::kAnsi16), (CellStyle{9, 9, false, false}));
  // Unlike a cell's foreground, a bright border gets no bold: 12 maps to 9, then to 1.
  EXPECT_EQ(border_style(12, ColourMode::kAnsi8), (CellStyle{1, 1, false, false}));
  EXPECT_EQ(border_style(4, ColourMode::kNone), (CellStyle{}));
}

class HandBackRows : public ::testing::Test {
 protected:
  void put(const std::string& text) {
    for (char c : text) screen_.put_char(static_cast<uint8_t>(c));
  }
  consoles::memory::MemorySpeaker speaker_;
  core::Screen screen_{80, speaker_};
};

TEST_F(HandBackRows, EachRowInItsColoursThenResetAndNewLine) {
  put("A");
  screen_.set_colours(15, 1, 4);
  put("B\x01");
  // The cells after B keep the attribute they were cleared in.
  const std::string row =
      "\033[0;37;40mA\033[0;97;44mB\u263A\033[0;37;40m" + std::string(77, ' ') + "\033[0m\r\n";
  // A sequence comes only where the attribute changes: 1 + 2 + 77 cells fill the row.
  EXPECT_EQ(screen_rows_text(screen_, 1, 80, ColourMode::kAnsi16, true), row);
  EXPECT_EQ(screen_rows_text(screen_, 2, 80, ColourMode::kAnsi16, true),
            row + "\033[0;37;40m" + std::string(80, ' ') + "\033[0m\r\n");
  EXPECT_EQ(screen_rows_text(screen_, 0, 80, ColourMode::kAnsi16, true), "");
}

// A narrower terminal wraps the rows: each is left whole, up to its last
// character, and a blank one is only its line end.
TEST_F(HandBackRows, WholeOnANarrowTerminalAndAsciiWithoutUtf8) {
  put("A\x01\xB0Z");
  // The four characters stay whole at width 3, and a glyph outside ASCII becomes one question
  // mark.
  EXPECT_EQ(screen_rows_text(screen_, 2, 3, ColourMode::kNone, false),
            "\033[0mA??Z\033[0m\r\n\033[0m\r\n");
  EXPECT_EQ(screen_rows_text(screen_, 1, 3, ColourMode::kNone, true),
            "\033[0mA\u263A\u2591Z\033[0m\r\n");
}

}  // namespace
}  // namespace consoles::terminal
