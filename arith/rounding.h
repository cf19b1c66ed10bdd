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

// x / 2^shift rounded to nearest, ties to even, for an unsigned U and
// 0 < shift < its width. sticky stands for a non-zero tail below x, so that
// it breaks a tie upward. The result may carry into the next power of two;
// the caller renormalises.
template <class U>
constexpr U round_shift_nearest_even(U x, int shift, bool sticky = false) {
  const U kept = x >> shift;
  const U dropped = x & ((U{1} << shift) - 1);
  const U half = U{1} << (shift - 1);
  // Adding just under a half carries out of the dropped bits exactly when
  // they are above it; the last kept bit, or the sticky one, makes up the
  // difference at a tie. No branch, so random data cannot mispredict.
  const U odd_or_sticky = (kept & 1) | static_cast<U>(sticky);
  return kept + ((dropped + (half - 1) + odd_or_sticky) >> shift);
}

// The same for an x whose top bit is clear, so that the increment cannot
// carry out of it: a few operations fewer.
template <class U>
constexpr U round_shift_nearest_even_below_top(U x, int shift) {
  const U odd = (x >> shift) & 1;
  return (x + ((U{1} << (shift - 1)) - 1) + odd) >> shift;
}

}  // namespace arith
