/*
 * Works out what a console window should show as a grid of cells, and the text that brings a
 * terminal to it. A grid is made from the live screen, from the screen with lines of text below
 * it, or from the rows to leave behind at the end. terminal_text() then writes a grid as UTF-16
 * with escape sequences, skipping rows equal to those of the grid before. Screen rows and columns
 * count from 1, window positions from 0.
 */
#include "consoles/windows/console_cells.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/device/cp437.h"
#include "core/screen/colours.h"
#include "core/screen/viewport.h"

namespace consoles::windows {
namespace {

void append(std::u16string& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

void append_colour(std::u16string& out, std::string_view kind, int colour) {
  const core::Rgb rgb = core::cga_rgb(colour);
  append(out, kind);
  append(out, std::to_string(rgb.red) + ";" + std::to_string(rgb.green) + ";" +
                  std::to_string(rgb.blue));
}

// The leading 0 resets everything, so each style is complete in itself and no blink or colour
// carries over from the last. Without colours the terminal's own defaults show.
void append_style(std::u16string& out, const ConsoleCell& cell, bool coloured) {
  append(out, "\033[0");
  if (cell.blink) append(out, ";5");
  if (coloured) {
    append_colour(out, ";38;2;", cell.foreground);
    append_colour(out, ";48;2;", cell.background);
  }
  append(out, "m");
}

void append_position(std::u16string& out, int x, int y) {
  append(out, "\033[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H");
}

// Bit 7 of a screen attribute is blink: 0x9E gives foreground 14, background 1, blinking.
ConsoleCell screen_cell(const core::Cell& cell) {
  return {static_cast<char16_t>(core::cp437_glyph(cell.code)),
          static_cast<uint8_t>(cell.attribute & 15), static_cast<uint8_t>(cell.attribute >> 4 & 7),
          (cell.attribute & 0x80) != 0};
}

// Bit 7 of a console attribute belongs to the background instead: 0x9E gives foreground 14,
// background 9.
ConsoleCell console_cell(char16_t glyph, uint16_t attribute) {
  return {glyph, static_cast<uint8_t>(attribute & 15), static_cast<uint8_t>(attribute >> 4 & 15)};
}

}  // namespace

WindowCells window_cells(const core::Screen& screen, int columns, int rows) {
  WindowCells view{columns, rows, {}, std::nullopt, screen.cursor_shape()};
  // top and left are where the screen's first row and column fall in the window, negative when
  // they are cut off: with top at -5, window row 0 shows screen row 6.
  const int top = core::first_visible_cell(core::Screen::kRows, rows, screen.cursor().row);
  const int left = core::first_visible_cell(screen.width(), columns, screen.cursor().column);
  const auto border = static_cast<uint8_t>(screen.border() & 15);
  view.cells.assign(static_cast<std::size_t>(columns * rows), ConsoleCell{u' ', border, border});
  for (int y = 0; y < rows; ++y) {
    const int row = y - top + 1;
    if (row < 1 || row > core::Screen::kRows) continue;
    for (int x = 0; x < columns; ++x) {
      const int column = x - left + 1;
      if (column < 1 || column > screen.width()) continue;
      view.cells[static_cast<std::size_t>(y * columns + x)] = screen_cell(screen.cell(row, column));
    }
  }
  const int x = left + screen.cursor().column - 1;
  const int y = top + screen.cursor().row - 1;
  if (view.shape != core::CursorShape::kHidden && x >= 0 && x < columns && y >= 0 && y < rows)
    view.cursor = {x, y};
  return view;
}

WindowCells window_cells(const core::Screen& screen, int columns, int rows,
                         std::span<const std::u16string> lines, uint16_t attribute) {
  std::vector<std::u16string> wrapped;
  for (const std::u16string& line : lines) {
    std::size_t start = 0;
    // The body runs at least once, so an empty line still takes a row. In 80 columns, 80
    // characters take one row and 100 take two.
    do {
      wrapped.push_back(line.substr(start, static_cast<std::size_t>(columns)));
      start += static_cast<std::size_t>(columns);
    } while (start < line.size());
  }
  const int text_rows = std::min(static_cast<int>(wrapped.size()), rows);
  WindowCells view = window_cells(screen, columns, rows - text_rows);
  // The screen part was made with fewer rows; the loop below appends the text rows that bring the
  // cells up to this full height.
  view.rows = rows;
  const ConsoleCell blank = console_cell(u' ', attribute);
  for (int y = 0; y < text_rows; ++y) {
    const std::u16string& text = wrapped[static_cast<std::size_t>(y)];
    for (int x = 0; x < columns; ++x)
      view.cells.push_back(x < static_cast<int>(text.size())
                               ? console_cell(text[static_cast<std::size_t>(x)], attribute)
                               : blank);
  }
  return view;
}

// A cursor in column 1 has nothing on its own row to keep. With the cursor at row 10, column 1 and
// a window of 5 rows, kept is 9 and top -5: screen rows 6 to 9 fill the first four window rows and
// the cursor lands on the last.
WindowCells left_cells(const core::Screen& screen, int columns, int rows, uint16_t attribute) {
  const int kept = screen.cursor().row - (screen.cursor().column == 1 ? 1 : 0);
  // The cursor's row stays in the window, after the last row kept.
  const int top = std::min(0, rows - 1 - kept);
  WindowCells view{columns, rows, {}, std::nullopt, core::CursorShape::kUnderline};
  view.cells.assign(static_cast<std::size_t>(columns * rows), console_cell(u' ', attribute));
  for (int y = 0; y < rows; ++y) {
    const int row = y - top + 1;
    if (row < 1 || row > kept) continue;
    const std::span<const core::Cell> cells = screen.row(row);
    for (int x = 0; x < columns; ++x) {
      // Right of the screen's last column, its attribute goes on under spaces; the index is
      // clamped so that the row is not read past its end.
      const core::Cell& cell =
          cells[static_cast<std::size_t>(std::min(x, static_cast<int>(cells.size()) - 1))];
      view.cells[static_cast<std::size_t>(y * columns + x)] =
          screen_cell(x < static_cast<int>(cells.size()) ? cell : core::Cell{' ', cell.attribute});
    }
  }
  view.cursor = {0, std::min(kept + top, rows - 1)};
  return view;
}

void take_away_colours(WindowCells& view, uint16_t attribute) {
  for (ConsoleCell& cell : view.cells) {
    cell.foreground = static_cast<uint8_t>(attribute & 15);
    cell.background = static_cast<uint8_t>(attribute >> 4 & 15);
  }
  view.coloured = false;
}

// Red is in the lowest byte, as in a Windows COLORREF: red 170, green 85, blue 0 gives 0x000055AA.
std::array<uint32_t, 16> cga_colour_table() {
  std::array<uint32_t, 16> table{};
  for (int c = 0; c < 16; ++c) {
    const core::Rgb rgb = core::cga_rgb(c);
    table[static_cast<std::size_t>(c)] =
        static_cast<uint32_t>(rgb.red | rgb.green << 8 | rgb.blue << 16);
  }
  return table;
}

std::u16string terminal_text(const WindowCells& now, const WindowCells* before) {
  const bool all = before == nullptr || before->columns != now.columns || before->rows != now.rows;
  std::u16string out;
  for (int y = 0; y < now.rows; ++y) {
    bool changed = all;
    for (int x = 0; x < now.columns && !changed; ++x) changed = now.at(x, y) != before->at(x, y);
    if (!changed) continue;
    append_position(out, 0, y);
    std::optional<ConsoleCell> style;
    for (int x = 0; x < now.columns; ++x) {
      ConsoleCell cell = now.at(x, y);
      // With the glyph swapped for a space, comparing cells compares style alone, so a run of
      // equally styled cells gets one sequence. style starts empty on each row, so the first cell
      // always writes its own.
      const char16_t glyph = std::exchange(cell.glyph, u' ');
      if (cell != style) append_style(out, cell, now.coloured);
      style = cell;
      out += glyph;
    }
  }
  // Comes last because writing the rows moves the terminal's cursor.
  if (now.cursor) {
    append_position(out, now.cursor->first, now.cursor->second);
    append(out, now.shape == core::CursorShape::kBlock ? "\033[2 q" : "\033[4 q");
    append(out, "\033[?25h");
  } else {
    append(out, "\033[?25l");
  }
  return out;
}

}  // namespace consoles::windows
