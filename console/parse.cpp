#include "console/parse.h"

#include <algorithm>
#include <cstdint>

#include "arith/run_error.h"
#include "console/pow10_tables.h"

namespace console {
namespace {

using arith::Single;
using uint128 = unsigned __int128;

constexpr uint64_t kLongStage = uint64_t{1} << 24;
constexpr uint64_t kStopThreshold = uint64_t{6553} << 48;
constexpr int kMaxWrittenExponent = 32767;

[[noreturn]] void overflow() {
  rlcalc::raise_error(rlcalc::kOverflow);
}

// Reads significant characters: blanks are skipped wherever they stand and
// lower-case letters read as upper case; the end of the line reads as a zero.
// A character is only consumed by take(), so stepping back costs nothing.
class Reader {
 public:
  Reader(std::string_view line, std::size_t pos) : line_(line), pos_(std::min(pos, line.size())) {}

  char peek() {
    while (pos_ < line_.size() &&
           (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\n'))
      ++pos_;
    if (pos_ == line_.size()) return '\0';
    const char c = line_[pos_];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  void take() { ++pos_; }

  bool take_if(char c) {
    if (peek() != c) return false;
    take();
    return true;
  }

  std::size_t pos() const { return pos_; }

 private:
  std::string_view line_;
  std::size_t pos_;
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "-" makes the number negative, "+" is passed over.
bool read_sign(Reader& in) {
  if (in.take_if('-')) return true;
  in.take_if('+');
  return false;
}

struct Mantissa {
  uint64_t n = 0;
  int64_t e = 0;
};

Mantissa read_mantissa(Reader& in) {
  Mantissa m;
  bool point = false;
  bool stopped = false;
  for (char c = in.peek();; c = in.peek()) {
    if (c == '.' && !point) {
      point = true;
    } else if (!is_digit(c)) {
      return m;
    } else if (!stopped) {
      m.n = 10 * m.n + static_cast<unsigned>(c - '0');
      if (point) --m.e;
      stopped = m.n >= kStopThreshold;
    } else {
      // A dropped digit: it still counts before the point, and a non-zero
      // one leaves its trace for the rounding.
      if (!point) ++m.e;
      if (c != '0') m.n |= 1;
    }
    in.take();
  }
}

// A type character ends the number; an exponent letter brings the written
// exponent, whose contribution to the decimal exponent is returned.
int read_suffix(Reader& in) {
  const char c = in.peek();
  if (c == '%' || c == '!' || c == '#') {
    in.take();
    return 0;
  }
  if (c != 'E' && c != 'D') return 0;
  in.take();
  const bool negative = read_sign(in);
  int written = 0;
  for (char d = in.peek(); is_digit(d); d = in.peek()) {
    in.take();
    written = std::min(10 * written + (d - '0'), kMaxWrittenExponent);
  }
  return negative ? -written : written;
}

int digit_value(char c, int base) {
  if (is_digit(c)) return c - '0' < base ? c - '0' : -1;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// After "&": a hexadecimal or octal constant of 16 bits, two's complement.
Single read_integer_constant(Reader& in) {
  int base = 8;
  if (in.take_if('H')) {
    base = 16;
  } else {
    in.take_if('O');
  }
  uint32_t value = 0;
  for (int digit = digit_value(in.peek(), base); digit >= 0; digit = digit_value(in.peek(), base)) {
    if (value >= 65536u / base) overflow();
    value = value * base + digit;
    in.take();
  }
  return Single::from_integer(value >= 32768 ? static_cast<int32_t>(value) - 65536
                                             : static_cast<int32_t>(value));
}

// V * 10^e in Single arithmetic, for an exact V of at most 24 bits.
Single scale_short(Single v, int64_t e) {
  if (e == 0) return v;
  if (e > pow10::kMaxUnscaledPow10) overflow();
  if (e < -pow10::kMaxPow10 || v.is_zero()) return Single();
  const int n = static_cast<int>(e < 0 ? -e : e);
  const pow10::Pow10Entry& entry = pow10::kPow10[n];
  const Single p = Single::from_parts(false, entry.short_significand, entry.short_exponent);
  if (e > 0) return v * p;
  // Such entries stand for 10^n * 2^-128; V is scaled to match.
  if (n > pow10::kMaxUnscaledPow10)
    v = Single::from_parts(v.negative(), v.significand(), static_cast<uint8_t>(v.exponent() - 128));
  return v / p;
}

// A binary floating-point value with a 56-bit significand.
struct Extended {
  uint64_t significand;  // 2^55 <= significand < 2^56
  int exponent2;
};

int bit_width(uint128 x) {
  int width = 0;
  for (; x != 0; x >>= 1) ++width;
  return width;
}

// x * 2^exponent2, plus an infinitesimal when sticky, to nearest, ties to even.
Extended round_to_56_bits(uint128 x, int exponent2, bool sticky) {
  const int width = bit_width(x);
  if (width <= 56) return {static_cast<uint64_t>(x) << (56 - width), exponent2 - (56 - width)};
  const int shift = width - 56;
  uint64_t significand = static_cast<uint64_t>(x >> shift);
  const uint128 dropped = x & ((uint128{1} << shift) - 1);
  const uint128 half = uint128{1} << (shift - 1);
  if (dropped > half || (dropped == half && (sticky || (significand & 1)))) ++significand;
  exponent2 += shift;
  if (significand >> 56) {
    significand >>= 1;
    ++exponent2;
  }
  return {significand, exponent2};
}

// N * 10^e through the 56-bit intermediate, then rounded to a Single.
Single scale_long(bool negative, uint64_t n, int64_t e) {
  const Extended v = round_to_56_bits(n, 0, false);
  Extended w = v;
  if (e != 0) {
    if (e > pow10::kMaxUnscaledPow10) overflow();
    if (e < -pow10::kMaxPow10) return Single();
    // The scaling by 2^-128 of the highest entries cancels out in the exact
    // quotient, so the true powers serve.
    const pow10::Pow10Entry& p = pow10::kPow10[e < 0 ? -e : e];
    if (e > 0) {
      w = round_to_56_bits(uint128{v.significand} * p.significand, v.exponent2 + p.exponent2,
                           false);
    } else {
      const uint128 dividend = uint128{v.significand} << 57;
      w = round_to_56_bits(dividend / p.significand, v.exponent2 - 57 - p.exponent2,
                           dividend % p.significand != 0);
    }
  }
  // Zero for a W below 2^-128, the overflow for 2^127 or more.
  return Single::from_scaled(negative, w.significand, w.exponent2);
}

}  // namespace

ParsedNumber parse_number(std::string_view line, std::size_t pos) {
  Reader in(line, pos);
  if (in.take_if('&')) {
    const Single v = read_integer_constant(in);
    return {scale_short(v, read_suffix(in)), in.pos()};
  }
  const bool negative = read_sign(in);
  const Mantissa m = read_mantissa(in);
  const int64_t e = m.e + read_suffix(in);
  if (m.n < kLongStage) {
    const int32_t n = static_cast<int32_t>(m.n);
    return {scale_short(Single::from_integer(negative ? -n : n), e), in.pos()};
  }
  return {scale_long(negative, m.n, e), in.pos()};
}

}  // namespace console
