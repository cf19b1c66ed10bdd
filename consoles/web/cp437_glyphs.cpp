// Writes the code points of the 256 screen glyphs, for the font subsetter:
// "U+263A,U+263B,...".

#include <cstdio>

#include "core/device/cp437.h"

int main() {
  for (int code = 0; code < 256; ++code)
    std::printf("%sU+%04X", code ? "," : "", static_cast<unsigned>(core::cp437_glyph(code)));
  std::printf("\n");
}
