#pragma once
// The rounding steps that the arithmetic, the number text and its tables share,
// on whole numbers of any unsigned type U:
// - shift_right_sticky drops low bits and remembers whether any was set;
// - round_shift_nearest_even drops them rounding to nearest, ties to even,
//   with a cheaper form for a number whose top bit is clear;
// - round_to_width rounds to a significand of a fixed width, taking up the
//   carry into the next power of two that rounding up can cause.

namespace arith {

// x / 2^shift, cut off, with the lowest bit of the result set when a dropped
// bit was 1; for 0 < shift < the width of U.
template <class U>
constexpr U shift_right_sticky(U x, int shift) {
  const U dropped = x & ((U{1} << shift) - 1);
  return (x >> shift) | static_cast<U>(dropped != 0);
}

// x / 2^shift rounded to nearest, ties to even, for 0 < shift < the width of
// U. sticky stands for a non-zero tail below x, so that it breaks a tie
// upward. The result may reach the next power of two (round_to_width takes
// that up).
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

// A non-zero x of the given bit width as significand * 2^shift, the
// significand of exactly `bits` bits: shifted up when x is narrower, rounded
// to nearest, ties to even, when it is wider (sticky as above).
template <class U>
struct Normalised {
  U significand;
  int shift;
};

template <class U>
constexpr Normalised<U> round_to_width(U x, int width, int bits, bool sticky = false) {
  if (width <= bits) return {static_cast<U>(x << (bits - width)), width - bits};
  const int shift = width - bits;
  const U rounded = round_shift_nearest_even(x, shift, sticky);
  // Rounded up from just below 2^width, it is 2^bits: one bit too wide, and
  // exactly half of it is the significand.
  if (rounded >> bits) return {static_cast<U>(rounded >> 1), shift + 1};
  return {rounded, shift};
}

}  // namespace arith
