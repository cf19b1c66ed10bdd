#pragma once
// The Single: the program's only number type. A sign, a 24-bit significand M
// (2^23 <= M < 2^24) and an exponent byte e (1..255), worth +-M * 2^(e - 152);
// one unsigned zero; no infinities or NaNs. Magnitudes run from 2^-128 to just
// below 2^127. Every operation is done in integer arithmetic and rounded once,
// to nearest, ties to even, so results never depend on the host's FPU.
//
// Add, subtract, multiply and divide are inline. Their exact results have a
// width known to within a bit or two, so they are normalised cheaply and
// rounded at a fixed place, with no branch on the data; only results at the
// edges of the exponent range, and sums of close operands that cancel, take
// a slower way.

#include <bit>
#include <compare>
#include <cstdint>

#include "arith/rounding.h"
#include "arith/run_error.h"

namespace arith {

class Single {
 public:
  static constexpr uint32_t kHiddenBit = 1u << 23;
  static constexpr int kSignificandBits = 24;
  static constexpr int kExponentBias = 152;  // value = M * 2^(e - kExponentBias)
  static constexpr int kMaxExponent = 255;
  // Operands whose exponents differ by this much or more leave the larger one unchanged.
  static constexpr int kFarApart = 25;

  constexpr Single() = default;  // zero

  // A non-zero value from its fields; throws std::invalid_argument when M or e
  // is out of range.
  static Single from_parts(bool negative, uint32_t significand, uint8_t exponent);

  // An exact whole number, |n| <= 2^24.
  static constexpr Single from_integer(int32_t n);

  // magnitude * 2^exponent2 (plus an infinitesimal when sticky is set, so that
  // a dropped non-zero tail still breaks ties upward), rounded to nearest, ties
  // to even. Below 2^-128 gives zero; 2^127 or more raises error 6.
  static Single from_scaled(bool negative, uint64_t magnitude, int exponent2, bool sticky = false);

  // The fast end of an operation: its exact value, magnitude * 2^exponent2
  // (plus an infinitesimal when sticky), has the given bit width, and
  // rounded is that value rounded to 24 bits already, from 2^23 up to 2^24
  // inclusive. At the edges of the exponent range, where the result may fall
  // to zero or overflow, from_scaled decides instead.
  static Single from_rounded(bool negative, uint64_t rounded, int width, uint64_t magnitude,
                             int exponent2, bool sticky = false) {
    const int exponent = kExponentBias - kSignificandBits + width + exponent2;
    if (static_cast<unsigned>(exponent - 1) >= kMaxExponent - 1) [[unlikely]]
      return from_scaled(negative, magnitude, exponent2, sticky);
    return make(negative, static_cast<uint32_t>(rounded), exponent);
  }

  // The quotient of two non-zero values from that of their significands, the
  // dividend's shifted up by kQuotientShift: quotient = floor(dividend /
  // divisor), inexact when a remainder was left, and the difference of the
  // exponent bytes.
  static constexpr int kQuotientShift = 40;
  static Single from_quotient(bool negative, uint64_t quotient, bool inexact,
                              int exponent_difference);

  // IEEE 754 binary32 bridge, exact both ways. Zero is bit pattern 0. Throws
  // std::domain_error for a pattern the Single cannot hold (infinity, NaN,
  // biased exponent 254) and for a Single that binary32 cannot hold exactly
  // (magnitude below 2^-126). Patterns for -0 and subnormals are rejected too.
  static Single from_binary32(uint32_t bits);
  uint32_t to_binary32() const;

  // Exact; for diagnostics and tests only.
  double to_double() const;

  constexpr bool is_zero() const { return bits_ == 0; }
  constexpr bool negative() const { return (bits_ >> 31) != 0; }
  constexpr uint32_t significand() const {
    return is_zero() ? 0 : (bits_ & kFractionMask) | kHiddenBit;
  }
  constexpr uint8_t exponent() const { return static_cast<uint8_t>(bits_ >> 23); }

  constexpr Single operator-() const {
    Single r;
    r.bits_ = bits_ ^ (is_zero() ? 0 : kSignBit);
    return r;
  }

  // Zero is held in one form only, so equal values have equal bits.
  friend constexpr bool operator==(Single, Single) = default;
  friend std::strong_ordering operator<=>(Single a, Single b);

 private:
  friend Single operator+(Single a, Single b);
  friend Single operator*(Single a, Single b);
  friend Single operator/(Single a, Single b);

  static constexpr uint32_t kSignBit = 1u << 31;
  static constexpr uint32_t kFractionMask = kHiddenBit - 1;
  static constexpr uint32_t kMagnitudeMask = kSignBit - 1;

  constexpr explicit Single(uint32_t bits) : bits_(bits) {}

  // M from 2^23 up to 2^24 inclusive: 2^24 carries into the exponent.
  static constexpr Single make(bool negative, uint32_t significand, int exponent) {
    Single r;
    r.bits_ = (static_cast<uint32_t>(negative) << 31) +
              (static_cast<uint32_t>(exponent - 1) << 23) + significand;
    return r;
  }

  // Held as binary32 holds its numbers, with the exponent byte e in place of
  // the biased exponent: the sign in bit 31, e in bits 30 to 23, M without its
  // top bit below. Zero is 0. The magnitudes then order as the bits do.
  uint32_t bits_ = 0;
};

Single floor(Single a);
Single sqrt(Single a);           // error 5 for a negative operand
Single pow(Single base, int n);  // square-and-multiply; |n| <= 65535

inline Single operator+(Single a, Single b) {
  // The operand of the larger magnitude first, so the sum has its sign.
  const uint32_t magnitude_a = a.bits_ & Single::kMagnitudeMask;
  const uint32_t magnitude_b = b.bits_ & Single::kMagnitudeMask;
  // Selected, not branched on: on random data a branch would mispredict.
  const bool swap = magnitude_a < magnitude_b;
  const uint32_t larger_bits = swap ? b.bits_ : a.bits_;
  const uint32_t larger = larger_bits & Single::kMagnitudeMask;
  const uint32_t smaller = swap ? magnitude_a : magnitude_b;
  if (smaller == 0) return Single(larger_bits);  // x + 0, and 0 + 0
  const bool negative = (larger_bits >> 31) != 0;
  const int larger_exponent = static_cast<int>(larger >> 23);
  const int gap = larger_exponent - static_cast<int>(smaller >> 23);
  // Both significands with 32 bits below the larger's last place: the smaller
  // moves at most 24 places, so both are exact. Far apart, the smaller counts
  // for nothing.
  constexpr int kFraction = 32;
  const auto significand = [](uint32_t magnitude) {
    return uint64_t{(magnitude & Single::kFractionMask) | Single::kHiddenBit} << kFraction;
  };
  const uint64_t big = significand(larger);
  const uint64_t near = static_cast<uint64_t>(static_cast<int64_t>(gap - Single::kFarApart) >> 63);
  uint64_t small = (significand(smaller) >> (gap & 63)) & near;
  // Opposite signs subtract: never below zero, the larger being first.
  const uint64_t subtract = (a.bits_ ^ b.bits_) >> 31;
  small = (small ^ (uint64_t{0} - subtract)) + subtract;
  const uint64_t sum = big + small;  // below 2^57
  if (sum == 0) return Single();     // x - x
  // Normalised to bit 62, exactly, and rounded to 24 bits. The sum has 55 to
  // 57 bits unless close operands cancel, and a count of leading zeros is
  // slow on some machines: the shift for those widths comes from a table of
  // 4-bit entries indexed by the sum's bits from the 55th up.
  constexpr uint32_t kNormalisingShifts = 0x66667780;
  const uint64_t top = sum >> 54;
  int shift;
  if (top != 0) [[likely]]
    shift = static_cast<int>((kNormalisingShifts >> (4 * top)) & 15);
  else
    shift = 63 - std::bit_width(sum);
  const uint64_t rounded =
      round_shift_nearest_even_below_top(sum << shift, 63 - Single::kSignificandBits);
  return Single::from_rounded(negative, rounded, 63 - shift, sum,
                              larger_exponent - Single::kExponentBias - kFraction);
}

inline Single operator-(Single a, Single b) {
  return a + -b;
}

inline Single operator*(Single a, Single b) {
  if (a.is_zero() || b.is_zero()) return Single();
  // 47 or 48 bits; normalised to 48 and rounded to 24.
  const uint64_t product = uint64_t{a.significand()} * b.significand();
  const int top = static_cast<int>(product >> 47);
  const uint64_t rounded = round_shift_nearest_even_below_top(product << (1 - top), 24);
  return Single::from_rounded(((a.bits_ ^ b.bits_) >> 31) != 0, rounded, 47 + top, product,
                              a.exponent() + b.exponent() - 2 * Single::kExponentBias);
}

// Error 11 for a zero divisor, tested first.
inline Single operator/(Single a, Single b) {
  if (b.is_zero()) arith::raise_error(arith::kDivisionByZero);
  if (a.is_zero()) return Single();
  const uint64_t divisor = b.significand();
  const uint64_t dividend = uint64_t{a.significand()} << Single::kQuotientShift;
  const uint64_t quotient = dividend / divisor;
  return Single::from_quotient(((a.bits_ ^ b.bits_) >> 31) != 0, quotient,
                               quotient * divisor != dividend, a.exponent() - b.exponent());
}

inline Single Single::from_quotient(bool negative, uint64_t quotient, bool inexact,
                                    int exponent_difference) {
  // 40 or 41 bits, normalised to 41, with the remainder as the sticky bit.
  const int top = static_cast<int>(quotient >> kQuotientShift);
  const uint64_t rounded = round_shift_nearest_even(quotient << (1 - top), 17, inexact);
  return from_rounded(negative, rounded, kQuotientShift + top, quotient,
                      exponent_difference - kQuotientShift, inexact);
}

constexpr Single Single::from_integer(int32_t n) {
  if (n == 0) return Single();
  const bool negative = n < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  const int width = std::bit_width(magnitude);
  // 2^24 itself shifts out a zero bit.
  const uint32_t m =
      width > kSignificandBits ? magnitude >> 1 : magnitude << (kSignificandBits - width);
  return make(negative, m, kExponentBias - kSignificandBits + width);
}

}  // namespace arith
