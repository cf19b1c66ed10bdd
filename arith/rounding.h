#pragma once
// The one rounding step of the arithmetic, the number text and its tables:
// drop the low bits of a whole number, remembering whether any of them was
// set, and round to nearest, ties to even.

namespace arith {

// x / 2^shift, cut off, with the lowest bit of the result set when a dropped
// bit was 1; for an unsigned U and 0 < shift < its width.
template <class U>
constexpr U shift_right_sticky(U x, int shift) {
  const U dropped = x & ((U{1} << shift) - 1);
  return (x >> shift) | static_cast<U>(dropped != 0);
}

// x / 2^shift rounded to nearest, ties to even, for 0 <= shift < the width of
// U. sticky stands for a non-zero tail below x, so that it breaks a tie
// upward. The result may carry into the next power of two; the caller
// renormalises.
template <class U>
constexpr U round_shift_nearest_even(U x, int shift, bool sticky = false) {
  if (shift == 0) return x;
  const U kept = x >> shift;
  const U dropped = x & ((U{1} << shift) - 1);
  const U half = U{1} << (shift - 1);
  // Bitwise rather than short-circuit: on random data a branch mispredicts.
  const bool up = (dropped > half) | ((dropped == half) & (sticky | ((kept & 1) != 0)));
  return kept + static_cast<U>(up);
}

}  // namespace arith
