#pragma once
// The screen model as the cells of a console window of any size: the screen
// placed as console/viewport.h says, the border colour around it. Plain C++,
// so that it is tested natively; the console draws it with WriteConsoleOutputW
// or, in Windows Terminal, as virtual-terminal text with 24-bit colours.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/screen/screen.h"

namespace consoles::windows {

struct ConsoleCell {
  char16_t glyph = u' ';
  uint8_t foreground = 7;  // CGA colours, 0 to 15
  uint8_t background = 0;
  bool blink = false;  // shown only by virtual-terminal text
  friend constexpr bool operator==(const ConsoleCell&, const ConsoleCell&) = default;

  // The console's character attribute: its colour bits are the CGA ones, and
  // bit 7 is a bright background, which only the border uses.
  uint16_t attribute() const { return static_cast<uint16_t>(foreground | background << 4); }
};

struct WindowCells {
  int columns = 0;
  int rows = 0;
  std::vector<ConsoleCell> cells;  // row by row
  // Where the cursor is in the window (from 0), when it shows.
  std::optional<std::pair<int, int>> cursor;
  core::CursorShape shape = core::CursorShape::kHidden;
  // False when the cells are in the console's own colours (NO_COLOR).
  bool coloured = true;

  const ConsoleCell& at(int x, int y) const {
    return cells[static_cast<std::size_t>(y * columns + x)];
  }
  friend bool operator==(const WindowCells&, const WindowCells&) = default;
};

WindowCells window_cells(const core::Screen& screen, int columns, int rows);

// The same with lines of text below the screen, in the console's character
// attribute `attribute`, each wrapped at the window's edge: the screen is
// placed in the rows above them, and the lines keep as many rows as they
// need of the window's.
WindowCells window_cells(const core::Screen& screen, int columns, int rows,
                         std::span<const std::u16string> lines, uint16_t attribute);

// The screen as it is left in a window that stays on after the program: the
// rows up to the cursor's from the window's first cell, without the border,
// each in the screen's colours to the window's edge (those of its last cell),
// and the rows after them blank in the console's character attribute, the
// cursor at the first of them. The last rows show when not all of them fit.
WindowCells left_cells(const core::Screen& screen, int columns, int rows, uint16_t attribute);

// The view with no colours of its own: every cell in the console's
// character attribute `attribute`, blinking as it was.
void take_away_colours(WindowCells& view, uint16_t attribute);

// The console's colour table for the CGA colours (COLORREF: 0x00BBGGRR).
std::array<uint32_t, 16> cga_colour_table();

// Virtual-terminal text that turns a console showing `before` (nullptr: any
// content) into one showing `now`: each changed row in 24-bit colours, then
// the cursor's place, shape and visibility. A view without colours of its
// own is drawn in the terminal's.
std::u16string terminal_text(const WindowCells& now, const WindowCells* before);

}  // namespace consoles::windows
