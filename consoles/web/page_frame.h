#pragma once
// A frame of the screen as the page draws it (web/rlcalc.js, show): plain
// C++, so that the page's first frame can be made at build time as well.

#include <array>
#include <cstdint>
#include <vector>

#include "core/screen/screen.h"

namespace consoles::web {

struct PageFrame {
  std::vector<uint32_t> cells;  // per cell: the glyph's code point << 8 | attribute
  int width = 0;
  int row = 1;
  int column = 1;
  const char* cursor = "hidden";  // "hidden", "underline" or "block"
  int border = 0;
  // Per row, the columns of its line before it goes on in the next row, or 0.
  std::array<uint8_t, core::Screen::kRows> continued{};

  // The screen as it stands now.
  void take(const core::Screen& screen);
};

// The screen's 16 colours as 0xRRGGBB.
std::array<uint32_t, 16> page_palette();

}  // namespace consoles::web
