#pragma once
// Draws the screen model with ncurses: centred on the terminal inside the
// border colour, with the cursor in its shape. On a terminal too small for the
// screen, the part it shows follows the cursor, so that the row being typed on
// is always in view.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "consoles/terminal/palette.h"
#include "core/screen/screen.h"

namespace consoles::terminal {

// The bytes that set the cursor's shape, and that give the terminal's own back.
struct CursorShapeSequences {
  std::string underline;
  std::string block;
  std::string reset;
};

// The glyph a terminal can show for a code; without UTF-8, only ASCII.
char32_t terminal_glyph(uint8_t code, bool utf8);

// Rows 1 to `rows` of the screen as text for the terminal's normal screen:
// each row whole, in its colours, then a reset and a new line. On a terminal
// of fewer `columns` than the screen, which wraps them, rows end at their
// last character.
std::string screen_rows_text(const core::Screen& screen, int rows, int columns, ColourMode mode,
                             bool utf8);

class Renderer {
 public:
  Renderer(const core::Screen& screen, ColourMode mode, bool utf8, CursorShapeSequences shapes);

  const core::Screen& screen() const { return screen_; }
  // The terminal line (from 0) that shows row 1 of the screen, and the column
  // that shows column 1; negative when rows or columns are hidden.
  int top() const;
  int left() const;

  // Brings the terminal up to date; ncurses sends only the cells that changed,
  // or all of them when `full` (after a resize or a resumed terminal).
  void draw(bool full);
  // The terminal's cursor shape is unknown again.
  void forget_cursor_shape() { shape_shown_.reset(); }

 private:
  short colour_pair(const CellStyle& style);
  void use_text_colours_as_default();

  const core::Screen& screen_;
  ColourMode mode_;
  bool utf8_;
  CursorShapeSequences shapes_;
  std::map<std::pair<int, int>, short> pairs_;
  std::optional<core::CursorShape> shape_shown_;
  std::optional<std::pair<int, int>> default_colours_;  // of ncurses' pair 0
};

}  // namespace consoles::terminal
