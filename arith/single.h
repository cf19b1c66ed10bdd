#pragma once
// The Single: the program's only number type. A sign, a 24-bit significand M
// (2^23 <= M < 2^24) and an exponent byte e (1..255), worth +-M * 2^(e - 152);
// one unsigned zero; no infinities or NaNs. Magnitudes run from 2^-128 to just
// below 2^127. Every operation is done in integer arithmetic and rounded once,
// to nearest, ties to even, so results never depend on the host's FPU.

#include <compare>
#include <cstdint>

namespace arith {

class Single {
 public:
  static constexpr uint32_t kHiddenBit = 1u << 23;
  static constexpr int kExponentBias = 152;  // value = M * 2^(e - kExponentBias)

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

  // IEEE 754 binary32 bridge, exact both ways. Zero is bit pattern 0. Throws
  // std::domain_error for a pattern the Single cannot hold (infinity, NaN,
  // biased exponent 254) and for a Single that binary32 cannot hold exactly
  // (magnitude below 2^-126). Patterns for -0 and subnormals are rejected too.
  static Single from_binary32(uint32_t bits);
  uint32_t to_binary32() const;

  // Exact; for diagnostics and tests only.
  double to_double() const;

  constexpr bool is_zero() const { return exponent_ == 0; }
  constexpr bool negative() const { return negative_; }
  constexpr uint32_t significand() const { return significand_; }
  constexpr uint8_t exponent() const { return exponent_; }

  constexpr Single operator-() const {
    Single r = *this;
    if (!r.is_zero()) r.negative_ = !r.negative_;
    return r;
  }

  // Zero is held in one form only, so equal values have equal fields.
  friend constexpr bool operator==(Single, Single) = default;
  friend std::strong_ordering operator<=>(Single a, Single b);

 private:
  constexpr Single(bool negative, uint32_t significand, uint8_t exponent)
      : significand_(significand), exponent_(exponent), negative_(negative) {}

  // Eight bytes, so a Single travels in one register.
  uint32_t significand_ = 0;
  uint8_t exponent_ = 0;
  bool negative_ = false;
};

Single operator+(Single a, Single b);
Single operator-(Single a, Single b);
Single operator*(Single a, Single b);
Single operator/(Single a, Single b);  // error 11 for a zero divisor, tested first

Single floor(Single a);
Single sqrt(Single a);           // error 5 for a negative operand
Single pow(Single base, int n);  // square-and-multiply; |n| <= 65535

constexpr Single Single::from_integer(int32_t n) {
  if (n == 0) return Single();
  const bool neg = n < 0;
  uint32_t m = neg ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  int e = kExponentBias;
  while (m < kHiddenBit) {
    m <<= 1;
    --e;
  }
  while (m >= 2 * kHiddenBit) {  // only 2^24 itself, which shifts out a zero bit
    m >>= 1;
    ++e;
  }
  return Single(neg, m, static_cast<uint8_t>(e));
}

}  // namespace arith
