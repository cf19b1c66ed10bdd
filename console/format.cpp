#include "console/format.h"

#include <cstdint>

#include "arith/run_error.h"
#include "console/pow10_tables.h"

namespace console {
namespace {

// |v| * 10^k rounded to a whole number of 8 or 9 digits, where 10^k is the
// truncated 32-bit table row: the first of the two rounding stages.
uint32_t scaled_integer(uint32_t m, int e, const pow10::ScaleRow& row) {
  const uint64_t high = row.p >> 8;
  const uint64_t low = row.p & 0xFF;
  const uint64_t product = high * m;
  uint64_t r = product >> 16;
  if (product & 0xFFFF) r |= 1;
  r += (low * (m >> 16)) >> 8;
  const uint64_t x = r << ((e + row.t) % 8);
  uint32_t n = static_cast<uint32_t>(x >> 8);
  const uint32_t guard = x & 0xFF;
  if (guard > 128 || (guard == 128 && (n & 1))) ++n;
  return n;
}

// Writes the digits of d (1 to 7 of them) and returns how many.
int write_digits(uint32_t d, char* out) {
  char reversed[7];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + d % 10);
    d /= 10;
  } while (d != 0);
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

}  // namespace

std::string format_number(arith::Single v) {
  if (v.is_zero()) return " 0";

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

  char digits[7];
  const int count = write_digits(d, digits);
  const int point = q + count;

  char text[13];
  int len = 0;
  text[len++] = v.negative() ? '-' : ' ';
  if (q < -7 || point > 7) {
    text[len++] = digits[0];
    if (count > 1) {
      text[len++] = '.';
      for (int i = 1; i < count; ++i) text[len++] = digits[i];
    }
    const int power = point - 1;
    const int magnitude = power < 0 ? -power : power;
    text[len++] = 'E';
    text[len++] = power < 0 ? '-' : '+';
    text[len++] = static_cast<char>('0' + magnitude / 10);
    text[len++] = static_cast<char>('0' + magnitude % 10);
  } else if (q >= 0) {
    for (int i = 0; i < count; ++i) text[len++] = digits[i];
    for (int i = 0; i < q; ++i) text[len++] = '0';
  } else if (point > 0) {
    for (int i = 0; i < point; ++i) text[len++] = digits[i];
    text[len++] = '.';
    for (int i = point; i < count; ++i) text[len++] = digits[i];
  } else {
    text[len++] = '.';
    for (int i = 0; i < -point; ++i) text[len++] = '0';
    for (int i = 0; i < count; ++i) text[len++] = digits[i];
  }
  return std::string(text, len);
}

int round_to_integer(arith::Single v) {
  const int e = v.exponent();
  if (v.is_zero() || e < 128) return 0;  // below 1/2
  // Every magnitude from 2^16 on is out of range.
  if (e > 144) rlcalc::raise_error(rlcalc::kOverflow);
  const int fraction_bits = 152 - e;
  const int32_t magnitude =
      static_cast<int32_t>((v.significand() + (1u << (fraction_bits - 1))) >> fraction_bits);
  const int32_t result = v.negative() ? -magnitude : magnitude;
  if (result < -32768 || result > 32767) rlcalc::raise_error(rlcalc::kOverflow);
  return result;
}

}  // namespace console
