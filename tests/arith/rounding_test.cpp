#include "arith/rounding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace arith {
namespace {

// x / 2^shift to nearest, ties to even, worked out the long way.
uint64_t reference(uint64_t x, int shift) {
  const uint64_t kept = x >> shift;
  const uint64_t dropped = x - (kept << shift);
  const uint64_t half = uint64_t{1} << (shift - 1);
  const bool up = dropped > half || (dropped == half && (kept & 1));
  return kept + up;
}

// Both forms agree with the reference at the points where rounding turns:
// just below, at and just above a half, with an even and an odd last kept
// bit, and at the largest value the short form takes.
TEST(Rounding, BothFormsRoundToNearestEvenAtEveryTurn) {
  for (const int shift : {1, 2, 24, 39, 40, 62}) {
    const uint64_t half = uint64_t{1} << (shift - 1);
    const uint64_t unit = uint64_t{1} << shift;
    for (const uint64_t kept : {uint64_t{0}, uint64_t{1}, uint64_t{2}, (uint64_t{1} << 23) - 1}) {
      for (const uint64_t dropped :
           {uint64_t{0}, uint64_t{1}, half - 1, half, half + 1, unit - 1}) {
        if (kept > (~uint64_t{0} >> shift)) continue;
        const uint64_t x = kept * unit + dropped;
        EXPECT_EQ(round_shift_nearest_even(x, shift), reference(x, shift)) << x << " " << shift;
        if (x >> 63 == 0) {
          EXPECT_EQ(round_shift_nearest_even_below_top(x, shift), reference(x, shift))
              << x << " " << shift;
        }
      }
    }
    const uint64_t top_clear = ~uint64_t{0} >> 1;
    EXPECT_EQ(round_shift_nearest_even_below_top(top_clear, shift), reference(top_clear, shift));
    EXPECT_EQ(round_shift_nearest_even(~uint64_t{0}, shift), reference(~uint64_t{0}, shift));
  }
}

// A sticky tail below x breaks a tie upward and changes nothing else.
TEST(Rounding, AStickyTailBreaksATieUpward) {
  EXPECT_EQ(round_shift_nearest_even(uint64_t{0b0'10}, 2), 0u);
  EXPECT_EQ(round_shift_nearest_even(uint64_t{0b0'10}, 2, true), 1u);
  EXPECT_EQ(round_shift_nearest_even(uint64_t{0b0'01}, 2, true), 0u);
  EXPECT_EQ(round_shift_nearest_even(uint64_t{0b1'10}, 2, true), 2u);
}

// To a fixed width: a narrower number is shifted up exactly; a wider one is
// rounded, and rounding up into the next power of two gives its half, one
// place higher.
TEST(Rounding, ToAWidthTakesUpTheCarry) {
  const struct {
    uint64_t x;
    int width;
    bool sticky;
    uint64_t significand;
    int shift;
  } cases[] = {
      {0b101, 3, false, 0b101 << 21, -21},
      {0xABCDEF, 24, false, 0xABCDEF, 0},
      {0xD5E6F6 << 5 | 0b10000, 29, true, 0xD5E6F7, 5},  // a tie broken by the tail below
      {0x1FFFFFFF, 29, false, 0x800000, 6},              // carried into 2^24
      {0xFFFFFF80, 32, false, 0x800000, 9},              // a tie at an odd last bit: carried
      {0xFFFFFF7F, 32, false, 0xFFFFFF, 8},              // just below that tie
  };
  for (const auto& c : cases) {
    const Normalised<uint64_t> r = round_to_width(c.x, c.width, 24, c.sticky);
    EXPECT_EQ(r.significand, c.significand) << std::hex << c.x;
    EXPECT_EQ(r.shift, c.shift) << std::hex << c.x;
  }
}

}  // namespace
}  // namespace arith
