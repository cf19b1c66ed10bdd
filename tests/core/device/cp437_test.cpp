/*
 * Checks the code page 437 tables in both directions and the UTF-8 encoder.
 */
#include "core/device/cp437.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(Cp437, GlyphsOfTheCodesThatAreNotPlainAscii) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {{0, U' '},        {1, U'\u263A'},   {7, U'\u2022'},   {13, U'\u266A'},
               {31, U'\u25BC'},  {'A', U'A'},      {127, U'\u2302'}, {128, U'\u00C7'},
               {176, U'\u2591'}, {205, U'\u2550'}, {224, U'\u03B1'}, {255, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph(c.code), c.glyph) << int(c.code);
}

TEST(Cp437, TypedTextMapsBackToItsCodeExceptControlGlyphs) {
  for (int code = 32; code < 256; ++code) {
    // Code 127 has a glyph but, like codes 1 to 31, no way back from typed text. Code 255 must
    // return as itself and not as a plain blank.
    if (code == 127) continue;
    EXPECT_EQ(cp437_code(cp437_glyph(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(cp437_code(cp437_glyph(0)), ' ');  // code 0 shows, and types, as a blank
  for (int code = 1; code < 32; ++code)
    EXPECT_EQ(cp437_code(cp437_glyph(static_cast<uint8_t>(code))), std::nullopt) << code;
  EXPECT_EQ(cp437_code(U'\u2302'), std::nullopt);
  EXPECT_EQ(cp437_code(U'\u20AC'), std::nullopt);  // the euro sign has no code
}

TEST(Cp437, Utf8Encoding) {
  std::string out;
  // One character for each UTF-8 length, from one byte to four, appended to the same string to
  // show that earlier output is kept.
  for (char32_t c : {U'A', U'\u00E9', U'\u2550', U'\U0001F600'}) append_utf8(out, c);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x90\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace core
