#pragma once
// The screen's 16 colours (console/colours.h) on a terminal: the nearest
// entries of the xterm-256 palette, the 16 (or 8) ANSI colours, or no colour
// at all.

#include <cstdint>
#include <string>

#include "core/screen/colours.h"

namespace consoles::terminal {

enum class ColourMode { kNone, kAnsi8, kAnsi16, kXterm256 };

// The cube (16 to 231) or grey-ramp (232 to 255) entry nearest to the colour;
// entries 0 to 15 are left out, since every terminal sets those its own way.
int nearest_xterm256(core::Rgb rgb);

// ANSI numbers red as 1 and blue as 4, CGA the other way round.
int ansi_colour(int cga);

// How a cell looks on the terminal. Colours are terminal colour numbers, or -1
// in ColourMode::kNone.
struct CellStyle {
  int foreground = -1;
  int background = -1;
  bool bold = false;  // the bright foreground of an 8-colour terminal
  bool blink = false;
  friend constexpr bool operator==(const CellStyle&, const CellStyle&) = default;
};

// A cell with this attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
CellStyle cell_style(uint8_t attribute, ColourMode mode);
// A cell of the border around the screen, in border colour `colour` (0 to 15).
CellStyle border_style(int colour, ColourMode mode);

// The SGR sequence that sets exactly this style, starting from a reset.
std::string sgr(const CellStyle& style, ColourMode mode);

}  // namespace consoles::terminal
