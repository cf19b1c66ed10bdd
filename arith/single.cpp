#include "arith/single.h"

#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "arith/rounding.h"
#include "arith/run_error.h"

namespace arith {

namespace {

// Whole-number square root of n < 2^64, two bits per step: slow, for the
// compile-time table.
constexpr uint64_t slow_integer_sqrt(uint64_t n) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

// The square root's radicand R runs from 2^23 to 2^25, standing for
// m = R / 2^24 from 1/2 to 2. Row i of the table holds 1/sqrt(m) at the middle
// of the rows' R >> 17 = i + 64, that is at m = (2i + 129) / 256, scaled by
// 2^30: close to 2^34 / sqrt(2i + 129), to about 8 bits.
constexpr int kRootRowShift = 17;
constexpr int kRootFirstRow = 64;
constexpr std::array<uint32_t, 192> kReciprocalRoots = [] {
  std::array<uint32_t, 192> rows{};
  for (int i = 0; i < 192; ++i)
    rows[i] = static_cast<uint32_t>(slow_integer_sqrt((uint64_t{1} << 62) / (2 * i + 129) * 64));
  return rows;
}();

// floor(sqrt(R * 2^32)) for 2^23 <= R < 2^25, and whether a remainder is
// left: the table's reciprocal root, one Newton step for it (about 15 bits), the
// root from it and one Newton step for the root, and the exact remainder to
// put the last unit right.
uint64_t root_of_radicand(uint64_t r, bool& inexact) {
  const int64_t y0 = kReciprocalRoots[(r >> kRootRowShift) - kRootFirstRow];  // 1/sqrt(m) * 2^30
  // e = 1 - m * y0^2, scaled by 2^52; y1 = y0 + y0 * e / 2.
  const int64_t e =
      (int64_t{1} << 52) - static_cast<int64_t>(r * (static_cast<uint64_t>(y0 * y0) >> 32));
  const int64_t y1 = y0 + ((y0 * (e >> 21)) >> 32);
  // sqrt(R * 2^32) = m * y * 2^28 = R * y1 / 2^26.
  const int64_t x = static_cast<int64_t>(r << 32);
  int64_t root = static_cast<int64_t>((r * static_cast<uint64_t>(y1)) >> 26);
  // root + (x - root^2) / (2 * root), with 1 / root = y1 / 2^58.
  root += ((x - root * root) >> 16) * y1 >> 43;
  // Never above the root and at most one below it, for every radicand (the
  // tests try them all): one step up when the remainder says so.
  int64_t remainder = x - root * root;
  const int64_t below = remainder > 2 * root;
  remainder -= below * (2 * root + 1);
  root += below;
  inexact = remainder != 0;
  return static_cast<uint64_t>(root);
}

}  // namespace

Single Single::from_parts(bool negative, uint32_t significand, uint8_t exponent) {
  if (significand < kHiddenBit || significand >= 2 * kHiddenBit || exponent == 0)
    throw std::invalid_argument("Single::from_parts: field out of range");
  return make(negative, significand, exponent);
}

Single Single::from_scaled(bool negative, uint64_t magnitude, int exponent2, bool sticky) {
  if (magnitude == 0) return Single();
  const int width = std::bit_width(magnitude);
  // The exponent byte of the exact value: 129 + floor(log2 |x|).
  if (int64_t{kExponentBias} - kSignificandBits + width + exponent2 < 1) return Single();
  const Normalised<uint64_t> m = round_to_width(magnitude, width, kSignificandBits, sticky);
  const int64_t exponent = int64_t{kExponentBias} + exponent2 + m.shift;
  if (exponent > kMaxExponent) arith::raise_error(arith::kOverflow);
  return make(negative, static_cast<uint32_t>(m.significand), static_cast<int>(exponent));
}

Single Single::from_binary32(uint32_t bits) {
  if (bits == 0) return Single();
  const uint32_t biased = (bits >> 23) & 0xFF;
  if (biased == 0 || biased >= 254)
    throw std::domain_error("Single::from_binary32: no Single has this pattern");
  return make((bits >> 31) != 0, (bits & kFractionMask) | kHiddenBit, static_cast<int>(biased + 2));
}

uint32_t Single::to_binary32() const {
  if (is_zero()) return 0;
  if (exponent() <= 2) throw std::domain_error("Single::to_binary32: below binary32 normal range");
  return bits_ - (2u << 23);
}

double Single::to_double() const {
  if (is_zero()) return 0.0;
  const double magnitude =
      std::ldexp(static_cast<double>(significand()), exponent() - kExponentBias);
  return negative() ? -magnitude : magnitude;
}

std::strong_ordering operator<=>(Single a, Single b) {
  const auto key = [](Single x) {
    if (x.is_zero()) return int64_t{0};
    const int64_t magnitude = (int64_t{x.exponent()} << 24) | x.significand();
    return x.negative() ? -magnitude : magnitude;
  };
  return key(a) <=> key(b);
}

Single floor(Single a) {
  if (a.is_zero()) return a;
  const int fraction_bits = Single::kExponentBias - a.exponent();
  if (fraction_bits <= 0) return a;
  if (fraction_bits >= Single::kSignificandBits)
    return a.negative() ? Single::from_integer(-1) : Single();
  const uint32_t mask = (1u << fraction_bits) - 1;
  const uint32_t whole = a.significand() & ~mask;
  // A negative value with a fraction goes down to the next whole number,
  // which may be the next power of two.
  const uint32_t down = a.negative() && (a.significand() & mask) != 0 ? mask + 1 : 0;
  return Single::from_scaled(a.negative(), uint64_t{whole} + down,
                             a.exponent() - Single::kExponentBias);
}

Single sqrt(Single a) {
  if (a.negative()) arith::raise_error(arith::kIllegalFunctionCall);
  if (a.is_zero()) return a;
  // An even power of two comes out of the root as its half: the significand
  // takes an odd one. The root then has 28 or 29 bits.
  const int odd = (a.exponent() - Single::kExponentBias) & 1;
  const int half_exponent2 = (a.exponent() - Single::kExponentBias - odd - 32) / 2;
  bool inexact;
  const uint64_t root = root_of_radicand(uint64_t{a.significand()} << odd, inexact);
  const int top = static_cast<int>(root >> 28);
  const uint64_t rounded = round_shift_nearest_even(root << (1 - top), 5, inexact);
  return Single::from_rounded(false, rounded, 28 + top, root, half_exponent2, inexact);
}

Single pow(Single base, int n) {
  const Single one = Single::from_integer(1);
  if (n == 0) return one;
  if (n < 0 && base.is_zero()) arith::raise_error(arith::kDivisionByZero);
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
