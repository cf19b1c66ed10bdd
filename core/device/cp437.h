#pragma once
// Code page 437: the glyph of each screen character code, and back.

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// The glyph shown for a character code; code 0 shows as a blank.
char32_t cp437_glyph(uint8_t code);

// The code of a typed character: printable ASCII and the glyphs of codes 128
// to 255. Control-code glyphs are not accepted as typed text, since they would
// act as editing keys.
std::optional<uint8_t> cp437_code(char32_t glyph);

void append_utf8(std::string& out, char32_t c);

}  // namespace core
