#include "core/numbers/parse.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "arith/rounding.h"
#include "arith/run_error.h"
#include "core/numbers/blank.h"
#include "core/numbers/pow10_tables.h"

namespace core {
namespace {

using arith::Single;
using uint128 = unsigned __int128;

constexpr uint64_t kLongStage = uint64_t{1} << 24;
constexpr uint64_t kStopThreshold = uint64_t{6553} << 48;
constexpr int kMaxWrittenExponent = 32767;

[[noreturn]] void overflow() {
  arith::raise_error(arith::kOverflow);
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

  // The raw characters, for the fast path: the next one and the end.
  const char* next() const { return next_; }
  const char* end() const { return end_; }
  void go_to(const char* next) { next_ = next; }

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

// One digit of the mantissa: taken into N until it reaches the stop threshold,
// dropped after that.
void take_digit(Mantissa& m, unsigned digit, int point) {
  if (m.n < kStopThreshold) {
    m.n = 10 * m.n + digit;
    m.e -= point;
  } else {
    // Accumulation has stopped: a dropped digit still counts before the
    // point, and a non-zero one leaves its trace for the rounding.
    m.e += 1 - point;
    m.n |= digit != 0 ? 1 : 0;
  }
}

// The mantissa's digits and point from where the reader stands; point is 1
// once the point is read.
void read_digits(Reader& in, Mantissa& m, int& point) {
  for (char c = in.peek();; in.take(), c = in.peek()) {
    if (is_digit(c)) {
      take_digit(m, static_cast<unsigned>(c - '0'), point);
    } else if (c == '.' && point == 0) {
      point = 1;
    } else {
      return;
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

// The common shape, [sign]digits[.digits][E[sign]digits], read straight from
// the characters with no blank skipping or case folding. At the first
// character it does not expect (a blank, a type character, the stop threshold
// reached) it leaves the rest to the general reader, which goes on from
// there with what was read. False when the text does not start that way.
bool read_plain_number(Reader& in, Mantissa& m) {
  const char* p = in.next();
  const char* const end = in.end();
  if (p != end && (*p == '-' || *p == '+')) {
    m.negative = *p == '-';
    ++p;
  } else if (p == end || (!is_digit(*p) && *p != '.')) {
    return false;
  }
  // The digits before the point, then those after it, each lowering e.
  uint64_t n = 0;
  const auto digit_at = [](const char* c) { return static_cast<unsigned>(*c - '0'); };
  for (; p != end && digit_at(p) < 10 && n < kStopThreshold; ++p) n = 10 * n + digit_at(p);
  int point = 0;
  const char* fraction = p;
  if (p != end && *p == '.') {
    point = 1;
    fraction = ++p;
    for (; p != end && digit_at(p) < 10 && n < kStopThreshold; ++p) n = 10 * n + digit_at(p);
  }
  m.n = n;
  m.e = fraction - p;
  in.go_to(p);
  if (p == end) return true;
  if ((*p | 0x20) == 'e' || (*p | 0x20) == 'd') {
    // The usual exponent: [sign]digits, not followed by a blank, after which
    // the general reader would look for more digits. Anything else is read
    // again from the letter by the general reader.
    const char* q = p + 1;
    const bool negative = q != end && *q == '-';
    if (q != end && (*q == '-' || *q == '+')) ++q;
    int written = 0;
    const char* const digits = q;
    for (; q != end && is_digit(*q); ++q)
      written = std::min(10 * written + (*q - '0'), kMaxWrittenExponent);
    if (q != digits && (q == end || !is_blank(*q))) {
      m.e += negative ? -written : written;
      in.go_to(q);
      return true;
    }
  } else {
    read_digits(in, m, point);
  }
  m.e += read_suffix(in);
  return true;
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

// The general reader, from the start of the number.
Mantissa read_number(Reader& in) {
  Mantissa m;
  if (in.take_if('&')) {
    m = read_integer_constant(in);
  } else {
    m.negative = read_sign(in);
    int point = 0;
    read_digits(in, m, point);
  }
  m.e += read_suffix(in);
  return m;
}

// The table entries rounded to 24 bits, as Singles.
const std::array<Single, pow10::kMaxPow10 + 1> kShortPowers = [] {
  std::array<Single, pow10::kMaxPow10 + 1> powers;
  for (int n = 0; n <= pow10::kMaxPow10; ++n)
    powers[n] = Single::from_parts(false, pow10::kPow10[n].short_significand,
                                   pow10::kPow10[n].short_exponent);
  return powers;
}();

// Dividing by the 24-bit entries without a divide instruction: for a
// significand X below 2^24 and R = ceil(2^88 / P), floor(X * R / 2^48) is
// floor(X * 2^40 / P), because X * (R - 2^88 / P) / 2^48 stays below 1/P.
// R lies between 2^64 and 2^65; the table holds R - 2^64.
constexpr std::array<uint64_t, pow10::kMaxPow10 + 1> kReciprocals = [] {
  std::array<uint64_t, pow10::kMaxPow10 + 1> reciprocals{};
  for (int n = 1; n <= pow10::kMaxPow10; ++n) {
    const uint128 p = pow10::kPow10[n].short_significand;
    reciprocals[n] = static_cast<uint64_t>(((uint128{1} << 88) + p - 1) / p);
  }
  return reciprocals;
}();
static_assert(Single::kQuotientShift == 40);

Single divide_by_power(Single v, int n, int scale) {
  const uint64_t x = v.significand();
  const uint64_t quotient = (x << 16) + static_cast<uint64_t>((uint128{x} * kReciprocals[n]) >> 48);
  return Single::from_quotient(v.negative(), quotient,
                               quotient * pow10::kPow10[n].short_significand != x << 40,
                               v.exponent() - scale - pow10::kPow10[n].short_exponent);
}

// V * 10^e in Single arithmetic, for an exact V of at most 24 bits.
Single scale_short(Single v, int64_t e) {
  if (e == 0) return v;
  if (e > pow10::kMaxUnscaledPow10) overflow();
  if (e < -pow10::kMaxPow10 || v.is_zero()) return Single();
  const int n = static_cast<int>(e < 0 ? -e : e);
  if (e > 0) return v * kShortPowers[n];
  // Such entries stand for 10^n * 2^-128; V is scaled to match.
  return divide_by_power(v, n, n > pow10::kMaxUnscaledPow10 ? pow10::kHighEntryScale : 0);
}

// A binary floating-point value with a 56-bit significand.
struct Extended {
  uint64_t significand;  // 2^55 <= significand < 2^56
  int exponent2;
};

int significant_bits(uint128 x) {
  const uint64_t high = static_cast<uint64_t>(x >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<uint64_t>(x));
}

// x * 2^exponent2, plus an infinitesimal when sticky, to nearest, ties to even.
Extended round_to_56_bits(uint128 x, int exponent2, bool sticky) {
  const arith::Normalised<uint128> r = arith::round_to_width(x, significant_bits(x), 56, sticky);
  return {static_cast<uint64_t>(r.significand), exponent2 + r.shift};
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
  Mantissa m;
  if (!read_plain_number(in, m)) m = read_number(in);
  const Single value =
      m.n < kLongStage
          ? scale_short(Single::from_integer(static_cast<int32_t>(m.negative ? 0 - m.n : m.n)), m.e)
          : scale_long(m.negative, m.n, m.e);
  return {value, in.pos()};
}

}  // namespace core
