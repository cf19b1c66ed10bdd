/*
 * Turns the screen's attribute bytes into terminal colours and escape sequences. cell_style and
 * border_style first work out a CellStyle for a colour mode, and sgr then writes it out. Both
 * steps need the same mode, since a colour number is a palette index in one mode and an ANSI
 * colour in another.
 */
#include "consoles/terminal/palette.h"

#include <array>

namespace consoles::terminal {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int distance(core::Rgb a, core::Rgb b) {
  const int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
  // The square root is left out, as distances are only compared.
  return dr * dr + dg * dg + db * db;
}

core::Rgb xterm256_rgb(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  // The cube counts in base 6 with red highest: index 110 gives 94, digits 2, 3, 4, so levels 135,
  // 175, 215.
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

int terminal_colour(int cga, ColourMode mode) {
  switch (mode) {
    case ColourMode::kXterm256: {
      static const std::array<int, 16> nearest = [] {
        std::array<int, 16> table{};
        for (int c = 0; c < 16; ++c) table[c] = nearest_xterm256(core::cga_rgb(c));
        return table;
      }();
      return nearest[cga];
    }
    case ColourMode::kAnsi16:
      return ansi_colour(cga);
    case ColourMode::kAnsi8:
      // Drops the bright bit, which cell_style brings back as bold for the foreground.
      return ansi_colour(cga) & 7;
    case ColourMode::kNone:
      break;
  }
  return -1;
}

void append_colour(std::string& out, int colour, bool foreground, ColourMode mode) {
  const int base = foreground ? 30 : 40;
  if (mode == ColourMode::kXterm256) {
    out += foreground ? ";38;5;" : ";48;5;";
    out += std::to_string(colour);
    return;
  }
  out += ';';
  // Bright colours have their own range: foreground 9 gives 91, foreground 1 gives 31.
  out += std::to_string(colour >= 8 ? base + 60 + colour - 8 : base + colour);
}

}  // namespace

int nearest_xterm256(core::Rgb rgb) {
  int best = 16;
  for (int index = 17; index < 256; ++index)
    if (distance(rgb, xterm256_rgb(index)) < distance(rgb, xterm256_rgb(best))) best = index;
  return best;
}

int ansi_colour(int cga) {
  // Swaps bits 0 and 2 and keeps green and brightness, so 12 becomes 9.
  return (cga & 0b1010) | (cga & 1) << 2 | (cga & 4) >> 2;
}

CellStyle cell_style(uint8_t attribute, ColourMode mode) {
  const int foreground = attribute & 15;
  // In kAnsi8, 0x9E gives foreground 14 as 3 with bold, background 1 as 4, and blink.
  return {terminal_colour(foreground, mode), terminal_colour(attribute >> 4 & 7, mode),
          mode == ColourMode::kAnsi8 && foreground >= 8, (attribute & 0x80) != 0};
}

CellStyle border_style(int colour, ColourMode mode) {
  const int c = terminal_colour(colour, mode);
  return {c, c, false, false};
}

std::string sgr(const CellStyle& style, ColourMode mode) {
  std::string out = "\033[0";
  if (style.bold) out += ";1";
  if (style.blink) out += ";5";
  if (mode != ColourMode::kNone) {
    append_colour(out, style.foreground, true, mode);
    append_colour(out, style.background, false, mode);
  }
  return out + "m";
}

}  // namespace consoles::terminal
