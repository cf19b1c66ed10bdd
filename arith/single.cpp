#include "arith/single.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "arith/rounding.h"
#include "arith/run_error.h"

namespace arith {

namespace {

constexpr int kSignificandBits = 24;
constexpr int kMaxExponent = 255;
// Operands whose exponents differ by this much or more leave the larger one unchanged.
constexpr int kFarApart = 25;

// Whole-number square root of n < 2^58, with the remainder n - root^2, two
// bits per step; masks instead of branches keep the steps from mispredicting.
uint64_t integer_sqrt(uint64_t n, uint64_t& remainder) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 56; bit != 0; bit >>= 2) {
    const uint64_t trial = root + bit;
    const uint64_t fits = uint64_t{0} - static_cast<uint64_t>(n >= trial);
    n -= trial & fits;
    root = (root >> 1) + (bit & fits);
  }
  remainder = n;
  return root;
}

}  // namespace

Single Single::from_parts(bool negative, uint32_t significand, uint8_t exponent) {
  if (significand < kHiddenBit || significand >= 2 * kHiddenBit || exponent == 0)
    throw std::invalid_argument("Single::from_parts: field out of range");
  return Single(negative, significand, exponent);
}

Single Single::from_scaled(bool negative, uint64_t magnitude, int exponent2, bool sticky) {
  if (magnitude == 0) return Single();
  const int width = std::bit_width(magnitude);
  // The exponent byte of the exact value: 129 + floor(log2 |x|).
  int64_t exponent = int64_t{kExponentBias} - kSignificandBits + width + exponent2;
  if (exponent < 1) return Single();
  uint64_t m;
  if (width > kSignificandBits) {
    m = round_shift_nearest_even(magnitude, width - kSignificandBits, sticky);
    if (m == 2 * kHiddenBit) {
      m = kHiddenBit;
      ++exponent;
    }
  } else {
    m = magnitude << (kSignificandBits - width);
  }
  if (exponent > kMaxExponent) rlcalc::raise_error(rlcalc::kOverflow);
  return Single(negative, static_cast<uint32_t>(m), static_cast<uint8_t>(exponent));
}

Single Single::from_binary32(uint32_t bits) {
  if (bits == 0) return Single();
  const uint32_t biased = (bits >> 23) & 0xFF;
  if (biased == 0 || biased >= 254)
    throw std::domain_error("Single::from_binary32: no Single has this pattern");
  return Single((bits >> 31) != 0, (bits & (kHiddenBit - 1)) | kHiddenBit,
                static_cast<uint8_t>(biased + 2));
}

uint32_t Single::to_binary32() const {
  if (is_zero()) return 0;
  if (exponent_ <= 2) throw std::domain_error("Single::to_binary32: below binary32 normal range");
  return (negative_ ? 0x80000000u : 0u) | (uint32_t{exponent_ - 2u} << 23) |
         (significand_ & (kHiddenBit - 1));
}

double Single::to_double() const {
  if (is_zero()) return 0.0;
  const double magnitude = std::ldexp(static_cast<double>(significand_), exponent_ - kExponentBias);
  return negative_ ? -magnitude : magnitude;
}

std::strong_ordering operator<=>(Single a, Single b) {
  const auto key = [](Single x) {
    if (x.is_zero()) return int64_t{0};
    const int64_t magnitude = (int64_t{x.exponent()} << 24) | x.significand();
    return x.negative() ? -magnitude : magnitude;
  };
  return key(a) <=> key(b);
}

Single operator+(Single a, Single b) {
  if (b.is_zero()) return a;
  if (a.is_zero()) return b;
  if (a.exponent() < b.exponent()) std::swap(a, b);
  const int gap = a.exponent() - b.exponent();
  if (gap >= kFarApart) return a;
  const uint64_t larger = uint64_t{a.significand()} << gap;
  const uint64_t smaller = b.significand();
  const int exponent2 = b.exponent() - Single::kExponentBias;
  if (a.negative() == b.negative())
    return Single::from_scaled(a.negative(), larger + smaller, exponent2);
  if (larger >= smaller) return Single::from_scaled(a.negative(), larger - smaller, exponent2);
  return Single::from_scaled(b.negative(), smaller - larger, exponent2);
}

Single operator-(Single a, Single b) {
  return a + -b;
}

Single operator*(Single a, Single b) {
  if (a.is_zero() || b.is_zero()) return Single();
  return Single::from_scaled(a.negative() != b.negative(),
                             uint64_t{a.significand()} * b.significand(),
                             a.exponent() + b.exponent() - 2 * Single::kExponentBias);
}

Single operator/(Single a, Single b) {
  if (b.is_zero()) rlcalc::raise_error(rlcalc::kDivisionByZero);
  if (a.is_zero()) return Single();
  // 40 extra quotient bits leave at least 16 below the 24 kept, plus the sticky remainder.
  constexpr int kExtra = 40;
  const uint64_t dividend = uint64_t{a.significand()} << kExtra;
  const uint64_t quotient = dividend / b.significand();
  const bool inexact = dividend % b.significand() != 0;
  return Single::from_scaled(a.negative() != b.negative(), quotient,
                             a.exponent() - b.exponent() - kExtra, inexact);
}

Single floor(Single a) {
  if (a.is_zero()) return a;
  const int fraction_bits = Single::kExponentBias - a.exponent();
  if (fraction_bits <= 0) return a;
  if (fraction_bits >= kSignificandBits) return a.negative() ? Single::from_integer(-1) : Single();
  const uint32_t mask = (1u << fraction_bits) - 1;
  uint32_t m = a.significand() & ~mask;
  uint8_t exponent = a.exponent();
  if (a.negative() && (a.significand() & mask) != 0) {
    m += mask + 1;
    if (m == 2 * Single::kHiddenBit) {
      m = Single::kHiddenBit;
      ++exponent;
    }
  }
  return Single::from_parts(a.negative(), m, exponent);
}

Single sqrt(Single a) {
  if (a.negative()) rlcalc::raise_error(rlcalc::kIllegalFunctionCall);
  if (a.is_zero()) return a;
  // Scale the significand by an even power of two so the root has 28 bits or more.
  int exponent2 = a.exponent() - Single::kExponentBias;
  uint64_t radicand = a.significand();
  if (exponent2 % 2 != 0) {
    radicand <<= 1;
    --exponent2;
  }
  constexpr int kScale = 32;
  radicand <<= kScale;
  uint64_t remainder;
  const uint64_t root = integer_sqrt(radicand, remainder);
  return Single::from_scaled(false, root, (exponent2 - kScale) / 2, remainder != 0);
}

Single pow(Single base, int n) {
  const Single one = Single::from_integer(1);
  if (n == 0) return one;
  if (n < 0 && base.is_zero()) rlcalc::raise_error(rlcalc::kDivisionByZero);
  unsigned bits = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  Single result = one;
  Single running = base;
  for (;;) {
    if ((bits & 1) != 0) result = running * result;
    bits >>= 1;
    if (bits == 0) break;
    running = running * running;
  }
  return n < 0 ? one / result : result;
}

}  // namespace arith
