#include "console/number/parse.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "arith/rounding.h"
#include "arith/run_error.h"
#include "console/number/blank.h"
#include "console/number/pow10_tables.h"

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

bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads significant characters: blanks are skipped wherever they stand, and
// the end of the line reads as a zero. A character is consumed only by take(),
// so stepping back costs nothing.
class Reader {
 public:
  Reader(std::string_view line, std::size_t pos)
      : begin_(line.data()),
        next_(begin_ + std::min(pos, line.size())),
        end_(begin_ + line.size()) {}

  char peek() {
    for (; next_ != end_; ++next_) {
      const char c = *next_;
      if (c > ' ' || !is_blank(c)) return c;
    }
    return '\0';
  }

  // Lower-case letters read as upper case.
  char peek_upper() { return upper(peek()); }

  void take() { ++next_; }

  bool take_if(char c) {
    if (peek_upper() != c) return false;
    take();
    return true;
  }

  std::size_t pos() const { return static_cast<std::size_t>(next_ - begin_); }

 private:
  const char* begin_;
  const char* next_;
  const char* end_;
};

// "-" makes the number negative, "+" is passed over.
bool read_sign(Reader& in) {
  const char c = in.peek();
  if (c == '-' || c == '+') in.take();
  return c == '-';
}

// The digits as a whole number N with its sign, and the decimal exponent.
struct Mantissa {
  bool negative = false;
  uint64_t n = 0;
  int64_t e = 0;
};

Mantissa read_mantissa(Reader& in) {
  Mantissa m;
  m.negative = read_sign(in);
  int point = 0;  // 1 once the point is read
  for (char c = in.peek();; in.take(), c = in.peek()) {
    if (is_digit(c)) {
      if (m.n < kStopThreshold) {
        m.n = 10 * m.n + static_cast<unsigned>(c - '0');
        m.e -= point;
      } else {
        // Accumulation has stopped: a dropped digit still counts before the
        // point, and a non-zero one leaves its trace for the rounding.
        m.e += 1 - point;
        m.n |= c != '0' ? 1 : 0;
      }
    } else if (c == '.' && point == 0) {
      point = 1;
    } else {
      return m;
    }
  }
}

// A type character ends the number; an exponent letter brings the written
// exponent, whose contribution to the decimal exponent is returned.
int read_suffix(Reader& in) {
  const char c = in.peek_upper();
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
Mantissa read_integer_constant(Reader& in) {
  int base = 8;
  if (in.take_if('H')) {
    base = 16;
  } else {
    in.take_if('O');
  }
  uint32_t value = 0;
  for (int digit = digit_value(in.peek_upper(), base); digit >= 0;
       digit = digit_value(in.peek_upper(), base)) {
    if (value >= 65536u / base) overflow();
    value = value * base + digit;
    in.take();
  }
  Mantissa m;
  m.negative = value >= 32768;
  m.n = m.negative ? 65536 - value : value;
  return m;
}

// An exact whole number below 2^24.
Single whole_number(bool negative, uint32_t n) {
  if (n == 0) return Single();
  const int shift = std::countl_zero(n) - 8;
  return Single::from_parts(negative, n << shift,
                            static_cast<uint8_t>(Single::kExponentBias - shift));
}

// The table entries rounded to 24 bits, as Singles.
const std::array<Single, pow10::kMaxPow10 + 1> kShortPowers = [] {
  std::array<Single, pow10::kMaxPow10 + 1> powers;
  for (int n = 0; n <= pow10::kMaxPow10; ++n)
    powers[n] = Single::from_parts(false, pow10::kPow10[n].short_significand,
                                   pow10::kPow10[n].short_exponent);
  return powers;
}();

// V * 10^e in Single arithmetic, for an exact V of at most 24 bits.
Single scale_short(Single v, int64_t e) {
  if (e == 0) return v;
  if (e > pow10::kMaxUnscaledPow10) overflow();
  if (e < -pow10::kMaxPow10 || v.is_zero()) return Single();
  const int n = static_cast<int>(e < 0 ? -e : e);
  const Single p = kShortPowers[n];
  if (e > 0) return v * p;
  // Such entries stand for 10^n * 2^-128; V is scaled to match.
  if (n > pow10::kMaxUnscaledPow10)
    v = Single::from_parts(v.negative(), v.significand(),
                           static_cast<uint8_t>(v.exponent() - pow10::kHighEntryScale));
  return v / p;
}

// A binary floating-point value with a 56-bit significand.
struct Extended {
  uint64_t significand;  // 2^55 <= significand < 2^56
  int exponent2;
};

int bit_width(uint128 x) {
  const uint64_t high = static_cast<uint64_t>(x >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<uint64_t>(x));
}

// x * 2^exponent2, plus an infinitesimal when sticky, to nearest, ties to even.
Extended round_to_56_bits(uint128 x, int exponent2, bool sticky) {
  const int width = bit_width(x);
  if (width <= 56) return {static_cast<uint64_t>(x) << (56 - width), exponent2 - (56 - width)};
  const int shift = width - 56;
  uint64_t significand = static_cast<uint64_t>(arith::round_shift_nearest_even(x, shift, sticky));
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
  Mantissa m = in.take_if('&') ? read_integer_constant(in) : read_mantissa(in);
  m.e += read_suffix(in);
  const Single value = m.n < kLongStage
                           ? scale_short(whole_number(m.negative, static_cast<uint32_t>(m.n)), m.e)
                           : scale_long(m.negative, m.n, m.e);
  return {value, in.pos()};
}

}  // namespace console
