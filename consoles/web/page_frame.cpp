/*
 * Flattens the screen model into numbers the page can read straight from memory. take() overwrites
 * the whole frame each time, without comparing it to the last, and page_palette() gives the
 * colours that attributes and border refer to by number.
 */
#include "consoles/web/page_frame.h"

#include "core/device/cp437.h"
#include "core/screen/colours.h"

namespace consoles::web {
namespace {

// The page styles the cursor by these names.
const char* cursor_name(core::CursorShape shape) {
  switch (shape) {
    case core::CursorShape::kUnderline:
      return "underline";
    case core::CursorShape::kBlock:
      return "block";
    default:
      return "hidden";
  }
}

const std::array<uint32_t, 256>& glyphs() {
  // Filled on the first call and kept for all later frames.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t;
    for (int code = 0; code < 256; ++code) t[code] = core::cp437_glyph(static_cast<uint8_t>(code));
    return t;
  }();
  return table;
}

}  // namespace

void PageFrame::take(const core::Screen& screen) {
  width = screen.width();
  cells.resize(static_cast<std::size_t>(core::Screen::kRows * width));
  for (int r = 1; r <= core::Screen::kRows; ++r) {
    continued[r - 1] = static_cast<uint8_t>(screen.continued_at(r));
    const std::span<const core::Cell> row_cells = screen.row(r);
    // Code point 0x41 with attribute 0x07 packs to 0x4107. The screen counts rows from 1, these
    // arrays from 0.
    for (int c = 0; c < width; ++c)
      cells[(r - 1) * width + c] = glyphs()[row_cells[c].code] << 8 | row_cells[c].attribute;
  }
  row = screen.cursor().row;
  column = screen.cursor().column;
  cursor = cursor_name(screen.cursor_shape());
  border = screen.border() & 15;
}

std::array<uint32_t, 16> page_palette() {
  std::array<uint32_t, 16> palette;
  for (int c = 0; c < 16; ++c) {
    const core::Rgb rgb = core::cga_rgb(c);
    palette[c] = static_cast<uint32_t>(rgb.red << 16 | rgb.green << 8 | rgb.blue);
  }
  return palette;
}

}  // namespace consoles::web
