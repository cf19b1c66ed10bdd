#pragma once
// Powers of ten for the number format and the text-to-number conversion. All
// rows are worked out at compile time from exact integers, so the tables hold
// no hand-copied digits.

#include <array>
#include <cstdint>

#include "arith/rounding.h"
#include "arith/single.h"

namespace core::pow10 {

namespace detail {

// An unsigned integer of 256 bits: room for 10^55 and for 2^131.
class Wide {
 public:
  constexpr explicit Wide(uint32_t v = 0) { words_[0] = v; }

  static constexpr Wide power_of_ten(int n) {
    Wide x(1);
    for (int i = 0; i < n; ++i) x.multiply(10);
    return x;
  }

  constexpr void multiply(uint32_t f) {
    uint64_t carry = 0;
    for (uint32_t& w : words_) {
      const uint64_t t = uint64_t{w} * f + carry;
      w = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }

  constexpr void shift_left_one(bool low_bit) {
    uint32_t carry = low_bit ? 1 : 0;
    for (uint32_t& w : words_) {
      const uint32_t next = w >> 31;
      w = (w << 1) | carry;
      carry = next;
    }
  }

  constexpr bool bit(int i) const { return (words_[i / 32] >> (i % 32)) & 1; }

  constexpr int bit_length() const {
    for (int i = kBits - 1; i >= 0; --i)
      if (bit(i)) return i + 1;
    return 0;
  }

  constexpr bool any_bit_below(int i) const {
    for (int j = 0; j < i; ++j)
      if (bit(j)) return true;
    return false;
  }

  // floor(x * 2^(count - bit_length)): the leading count bits, cut off.
  constexpr uint64_t leading_bits(int count) const {
    const int b = bit_length();
    uint64_t r = 0;
    for (int i = 0; i < count; ++i) {
      const int src = b - 1 - i;
      r = (r << 1) | (src >= 0 && bit(src) ? 1 : 0);
    }
    return r;
  }

  constexpr bool operator>=(const Wide& o) const {
    for (int i = kWords - 1; i >= 0; --i)
      if (words_[i] != o.words_[i]) return words_[i] > o.words_[i];
    return true;
  }

  constexpr void subtract(const Wide& o) {
    uint64_t borrow = 0;
    for (int i = 0; i < kWords; ++i) {
      const uint64_t t = uint64_t{words_[i]} - o.words_[i] - borrow;
      words_[i] = static_cast<uint32_t>(t);
      borrow = (t >> 32) & 1;
    }
  }

 private:
  static constexpr int kWords = 8;
  static constexpr int kBits = 32 * kWords;
  std::array<uint32_t, kWords> words_{};
};

// floor(2^power / d), for a quotient that fits in 64 bits.
constexpr uint64_t divide_power_of_two(int power, const Wide& d) {
  Wide rem;
  uint64_t q = 0;
  for (int i = power; i >= 0; --i) {
    rem.shift_left_one(i == power);
    q <<= 1;
    if (rem >= d) {
      rem.subtract(d);
      q |= 1;
    }
  }
  return q;
}

}  // namespace detail

// Format rows: 10^k = f * 2^t with 1/2 <= f < 1, and p = floor(f * 2^32).
struct ScaleRow {
  uint32_t p;
  int t;
};

inline constexpr int kMinScale = -30;
inline constexpr int kMaxScale = 46;

constexpr ScaleRow make_scale_row(int k) {
  if (k >= 0) {
    const detail::Wide x = detail::Wide::power_of_ten(k);
    return {static_cast<uint32_t>(x.leading_bits(32)), x.bit_length()};
  }
  // With b the bit length of 10^-k: 2^-b < 10^k < 2^(1-b), so t = 1 - b.
  const detail::Wide d = detail::Wide::power_of_ten(-k);
  const int b = d.bit_length();
  return {static_cast<uint32_t>(detail::divide_power_of_two(31 + b, d)), 1 - b};
}

inline constexpr std::array<ScaleRow, kMaxScale - kMinScale + 1> kScaleRows = [] {
  std::array<ScaleRow, kMaxScale - kMinScale + 1> rows{};
  for (int k = kMinScale; k <= kMaxScale; ++k) rows[k - kMinScale] = make_scale_row(k);
  return rows;
}();

constexpr const ScaleRow& scale_row(int k) {
  return kScaleRows[k - kMinScale];
}

// For each exponent byte e, the smallest k with |v| * 10^k >= 2^24 for every
// |v| >= 2^(e - kExponentBias + 23), that is 10^k >= 2^(kExponentBias + 1 - e),
// which holds exactly when t(k) >= kExponentBias + 2 - e.
inline constexpr std::array<int8_t, 256> kDecimalScale = [] {
  std::array<int8_t, 256> scale{};
  for (int e = 1; e <= 255; ++e) {
    int k = kMaxScale;
    while (k > kMinScale && scale_row(k - 1).t >= arith::Single::kExponentBias + 2 - e) --k;
    scale[e] = static_cast<int8_t>(k);
  }
  return scale;
}();

// R, the top 32 bits of the 56-bit M * P(k), times 2^(shift - 8) is
// |v| * 10^k: shifted left by this much, R holds N over a guard byte.
constexpr int first_stage_shift(int e) {
  return e + scale_row(kDecimalScale[e]).t - arith::Single::kExponentBias;
}

static_assert([] {
  for (int e = 1; e <= 255; ++e)
    if (first_stage_shift(e) < 0 || first_stage_shift(e) >= 8) return false;
  return true;
}());

// Conversion entries: 10^n ~ significand * 2^exponent2, the significand of
// 56 bits rounded to nearest (ties to even), and the same entry rounded on to
// 24 bits as the fields of a Single. From n = 39 on the Single stands for
// 10^n * 2^-kHighEntryScale, which keeps it inside the Single's range.
struct Pow10Entry {
  uint64_t significand;  // 2^55 <= significand < 2^56
  int exponent2;
  uint32_t short_significand;  // 2^23 <= short_significand < 2^24
  uint8_t short_exponent;      // the Single exponent byte
};

inline constexpr int kMaxPow10 = 55;
inline constexpr int kMaxUnscaledPow10 = 38;

// Entries above 10^38 stand for 10^n * 2^-kHighEntryScale.
inline constexpr int kHighEntryScale = 128;

constexpr Pow10Entry make_pow10_entry(int n) {
  const detail::Wide x = detail::Wide::power_of_ten(n);
  const int b = x.bit_length();
  // The leading 57 bits rounded to 56, with whether any bit below them is
  // set; then those 56 on to the 24 of the Single.
  const auto entry = arith::round_to_width(x.leading_bits(57), 57, 56, x.any_bit_below(b - 57));
  const auto short_entry = arith::round_to_width(entry.significand, 56, 24);
  const int exp2 = b - 57 + entry.shift;
  const int short_exp2 = exp2 + short_entry.shift;
  const int byte =
      short_exp2 + arith::Single::kExponentBias - (n > kMaxUnscaledPow10 ? kHighEntryScale : 0);
  return {entry.significand, exp2, static_cast<uint32_t>(short_entry.significand),
          static_cast<uint8_t>(byte)};
}

inline constexpr std::array<Pow10Entry, kMaxPow10 + 1> kPow10 = [] {
  std::array<Pow10Entry, kMaxPow10 + 1> entries{};
  for (int n = 0; n <= kMaxPow10; ++n) entries[n] = make_pow10_entry(n);
  return entries;
}();

// With no 56-bit entry halfway between two 24-bit neighbours, the 24-bit
// entries are also the exact powers rounded once.
static_assert([] {
  for (const Pow10Entry& entry : kPow10)
    if ((entry.significand & 0xFFFFFFFFu) == 0x80000000u) return false;
  return true;
}());

}  // namespace core::pow10
