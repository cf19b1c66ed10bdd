#include "core/numbers/format.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "arith/rounding.h"
#include "arith/run_error.h"
#include "core/numbers/pow10_tables.h"

namespace core {
namespace {

// |v| * 10^k rounded to a whole number of 8 or 9 digits, where 10^k is the
// truncated 32-bit table row: the first of the two rounding stages.
uint32_t scaled_integer(uint32_t m, int e, const pow10::ScaleRow& row) {
  const uint64_t high = row.p >> 8;
  const uint64_t low = row.p & 0xFF;
  uint64_t r = arith::shift_right_sticky(high * m, 16);
  r += (low * (m >> 16)) >> 8;
  const uint64_t x = r << pow10::first_stage_shift(e);
  return static_cast<uint32_t>(arith::round_shift_nearest_even(x, 8));
}

// For d below 10^7, without branches.
int digit_count(uint32_t d) {
  int n = 1;
  for (const uint32_t bound : {10u, 100u, 1000u, 10000u, 100000u, 1000000u}) n += d >= bound;
  return n;
}

// "00" to "99", so that the digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the last n digits of d so that they end at end, two at a time from
// the right, and drops them from d.
void put_run(char* end, uint32_t& d, int n) {
  for (; n >= 2; n -= 2, d /= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * (d % 100)], 2);
  }
  if (n == 1) {
    *--end = static_cast<char>('0' + d % 10);
    d /= 10;
  }
}

// Writes the last count digits of d (leading zeros where d has fewer) at
// text, with a point after the first lead of them when lead < count; returns
// the end.
char* put_digits(char* text, uint32_t d, int count, int lead) {
  if (lead >= count) {
    put_run(text + count, d, count);
    return text + count;
  }
  put_run(text + count + 1, d, count - lead);
  text[lead] = '.';
  put_run(text + lead, d, lead);
  return text + count + 1;
}

}  // namespace

std::string format_number(arith::Single v) {
  // Written in place, and returned as this one object (no copy): the longest
  // text fits the string's own buffer.
  std::string out(13, ' ');
  char* const text = out.data();
  if (v.is_zero()) {
    text[1] = '0';
    out.resize(2);
    return out;
  }

  const int e = v.exponent();
  const int k = pow10::kDecimalScale[e];
  const uint32_t n = scaled_integer(v.significand(), e, pow10::scale_row(k));

  // Second stage: seven digits, rounded half up on the eighth alone.
  const bool nine_digits = n >= 100'000'000;
  uint32_t d = nine_digits ? n / 100 : n / 10;
  if ((nine_digits ? n / 10 : n) % 10 >= 5) ++d;
  int q = (nine_digits ? 9 : 8) - 7 - k;
  while (d % 10 == 0) {
    d /= 10;
    ++q;
  }

  const int count = digit_count(d);
  const int point = q + count;

  text[0] = v.negative() ? '-' : ' ';
  char* end;
  if (q < -7 || point > 7) {
    end = put_digits(text + 1, d, count, 1);
    const int power = point - 1;
    const int magnitude = power < 0 ? -power : power;
    *end++ = 'E';
    *end++ = power < 0 ? '-' : '+';
    *end++ = static_cast<char>('0' + magnitude / 10);
    *end++ = static_cast<char>('0' + magnitude % 10);
  } else if (q >= 0) {
    uint32_t whole = d;
    for (int i = 0; i < q; ++i) whole *= 10;
    end = put_digits(text + 1, whole, point, point);
  } else {
    // With the point at or before the first digit, the zeros behind it are
    // the leading zeros of the -q places.
    end = put_digits(text + 1, d, point > 0 ? count : -q, point > 0 ? point : 0);
  }
  out.resize(static_cast<std::size_t>(end - text));
  return out;
}

int round_to_integer(arith::Single v) {
  using arith::Single;
  // Magnitudes from 2^k to just below 2^(k + 1) have the exponent byte
  // k + kExponentBias - 23.
  constexpr int kHalfExponent = Single::kExponentBias - 24;  // 1/2 up to 1
  constexpr int kTopExponent = Single::kExponentBias - 8;    // 2^15 up to 2^16
  const int e = v.exponent();
  if (v.is_zero() || e < kHalfExponent) return 0;
  if (e > kTopExponent) arith::raise_error(arith::kOverflow);
  const int fraction_bits = Single::kExponentBias - e;
  const int32_t magnitude =
      static_cast<int32_t>((v.significand() + (1u << (fraction_bits - 1))) >> fraction_bits);
  const int32_t result = v.negative() ? -magnitude : magnitude;
  if (result < -32768 || result > 32767) arith::raise_error(arith::kOverflow);
  return result;
}

}  // namespace core
