#include "core/numbers/parse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "arith/run_error.h"
#include "core/numbers/format.h"
#include "core/numbers/pow10_tables.h"
#include "support/console_support.h"

namespace core {
namespace {

using arith::Single;
using uint128 = unsigned __int128;

// m * 2^power for a 24-bit significand m.
Single times_two_to(uint32_t m, int power) {
  return Single::from_parts(false, m, static_cast<uint8_t>(power + Single::kExponentBias));
}

const Single kLargest = Single::from_parts(false, 0xFFFFFF, 255);
const Single kSmallest = Single::from_parts(false, 0x800000, 1);

struct ParseCase {
  std::string_view text;
  Single value;
  std::string_view left;  // what follows the number
};

void expect_reads(const ParseCase& c) {
  const ParsedNumber r = parse_number(c.text, 0);
  EXPECT_EQ(r.value, c.value) << '"' << c.text << "\" gives " << r.value.to_double();
  EXPECT_EQ(c.text.substr(r.end), c.left) << '"' << c.text << '"';
}

TEST(ParseNumber, ReadsDecimalNumbers) {
  const ParseCase cases[] = {
      {"", Single(), ""},
      {"   ", Single(), ""},
      {" 12 ", nearest("12"), ""},
      {"1 2", nearest("12"), ""},
      {"\t1\n2 ", nearest("12"), ""},
      {"1.5E3", nearest("1500"), ""},
      {"1.5e3", nearest("1500"), ""},
      {".5", nearest("0.5"), ""},
      {"5.", nearest("5"), ""},
      {"1.E5", nearest("100000"), ""},
      {"000123", nearest("123"), ""},
      {"0.000", Single(), ""},
      {"-.5", nearest("-0.5"), ""},
      {"+7", nearest("7"), ""},
      {"- 1 . 5 e - 2", nearest("-0.015"), ""},
      {"1e", nearest("1"), ""},
      {"1e+", nearest("1"), ""},
      {"1D2", nearest("100"), ""},
      {"1d2", nearest("100"), ""},
      {"5%", nearest("5"), ""},
      {"5!", nearest("5"), ""},
      {"5#", nearest("5"), ""},
      {"0.1", times_two_to(13421773, -27), ""},
  };
  for (const ParseCase& c : cases) expect_reads(c);
}

// Short stage: the digits fit in 24 bits and the power of ten is rounded to
// 24 bits before one Single multiplication or division. Long stage: 56-bit
// intermediates, rounded to a Single at the end.
TEST(ParseNumber, ScalesInTheShortOrTheLongStage) {
  const ParseCase cases[] = {
      {"1234567.8", nearest("1234567.75"), ""},
      {"12345678.9", nearest("12345679"), ""},
      {"16777216", nearest("16777216"), ""},
      {"16777217", nearest("16777216"), ""},  // a tie, to even
      {"123456789", nearest("123456792"), ""},
      // 2^60 - 1: the 56 bits kept are all ones and round up into 2^60.
      {"1152921504606846975", times_two_to(0x800000, 37), ""},
      {"1234567890123456789012345", times_two_to(8566536, 57), ""},
      {"1E-16", times_two_to(15111572, -77), ""},  // not the nearest, 15111573
      {"1.7E12", times_two_to(12969970, 17), ""},  // not the nearest, 1700000038912
      {"1E38", nearest("1E38"), ""},
      {"1.7E38", nearest("1.7E38"), ""},
      {"0.0000001E39", nearest("1E32"), ""},
      {"1.7014117E38", kLargest, ""},
      {"2.938735878E-39", kSmallest, ""},
  };
  for (const ParseCase& c : cases) expect_reads(c);
}

TEST(ParseNumber, GivesZeroBelowTheSmallestSingle) {
  const ParseCase cases[] = {
      {"2.9E-39", Single(), ""},
      {"1E-39", Single(), ""},
      {"1E-45", Single(), ""},
      {"0E-40", Single(), ""},
      {"1e-99999", Single(), ""},
      {"0.01E-40000", Single(), ""},
      {"E5", Single(), ""},
      // Within half a unit of 2^-128, but below it.
      {"2.93873587E-39", Single(), ""},
      // e below -55 gives zero, though the value is near 1.2E-37.
      {"12345678901234567890E-56", Single(), ""},
  };
  for (const ParseCase& c : cases) expect_reads(c);
  const Single v = parse_number("3E-39", 0).value;
  EXPECT_EQ(v.exponent(), 1);
  EXPECT_NEAR(v.to_double(), 3E-39, 1E-46);
}

TEST(ParseNumber, ReadsIntegerConstants) {
  const ParseCase cases[] = {
      {"&H10", nearest("16"), ""},
      {"&h1f", nearest("31"), ""},
      {"& h 1 0", nearest("16"), ""},
      {"&H1E2", nearest("482"), ""},
      {"&H7FFF", nearest("32767"), ""},
      {"&HFFFF", nearest("-1"), ""},
      {"&H8000", nearest("-32768"), ""},
      {"&O17", nearest("15"), ""},
      {"&17", nearest("15"), ""},
      {"&O177777", nearest("-1"), ""},
      {"&O18", nearest("1"), "8"},
      {"&HG", Single(), "G"},
      {"&", Single(), ""},
      {"&O10E2", nearest("800"), ""},
      {"&10D1", nearest("80"), ""},
      {"&H10%", nearest("16"), ""},
  };
  for (const ParseCase& c : cases) expect_reads(c);
}

// The conversion stops at the first character that cannot continue the
// number, past the blanks before it; the line input judges the rest.
TEST(ParseNumber, LeavesWhatDoesNotBelongToTheNumber) {
  const ParseCase cases[] = {
      {"5%E2", nearest("5"), "E2"},
      {"1E5.5", nearest("100000"), ".5"},
      {"1.2.3", nearest("1.2"), ".3"},
      {"-&H10", Single(), "&H10"},
      {"-", Single(), ""},
      {"+", Single(), ""},
      {".", Single(), ""},
      {"1,2", nearest("1"), ",2"},
      {"1,000", nearest("1"), ",000"},
      {"abc", Single(), "abc"},
      {"12abc", nearest("12"), "abc"},
      {" 12 abc", nearest("12"), "abc"},
      {"\"5\"", Single(), "\"5\""},
      {"5-", nearest("5"), "-"},
      {"--5", Single(), "-5"},
      // Only space, tab and line feed are passed over: any other control
      // code, or a code from 128 up, ends the number.
      {"1\r2", nearest("1"), "\r2"},
      {"\x01 5", Single(), "\x01 5"},
      {"1 \x1B 2", nearest("1"), "\x1B 2"},
      {"1\xE1 2", nearest("1"), "\xE1 2"},
  };
  for (const ParseCase& c : cases) expect_reads(c);
  const ParsedNumber r = parse_number("X=42,Y", 2);
  EXPECT_EQ(r.value, nearest("42"));
  EXPECT_EQ(r.end, 4u);
}

// The written exponent stops at 32767, and the decimal exponent is their
// exact sum with the digit count, however long the line.
TEST(ParseNumber, HoldsTheWrittenExponentAt32767) {
  const std::string zeros(32800, '0');
  EXPECT_EQ(parse_number("." + zeros + "1E99999", 0).value, parse_number("1E-34", 0).value);
  // Accumulation stops at 10^19; the other 32781 zeros raise e.
  EXPECT_EQ(parse_number("1" + zeros + "E-99999", 0).value,
            parse_number("10000000000000000000E14", 0).value);
}

TEST(ParseNumber, RaisesOverflow) {
  const std::string_view cases[] = {
      "1.71E38",
      "9E38",
      "0E39",
      "1E39",
      "1e40",
      "1e99999",
      "11111111111111111111E32767",
      "&H10000",
      "&O200000",
      // 2^127 or more at 56 bits.
      "1.7014119E38",
      // Below 2^127 at 56 bits, rounded up to it at 24.
      "1.7014118E38",
      // The text of the largest Single.
      "1.701412E+38",
  };
  for (const std::string_view text : cases) {
    try {
      parse_number(text, 0);
      ADD_FAILURE() << "no error for \"" << text << '"';
    } catch (const arith::RunError& error) {
      EXPECT_EQ(error.code(), arith::kOverflow) << text;
    }
  }
}

// Ties in the 56-bit rounding, each deciding a tie at 24 bits behind it:
// X = 16777221 * 2^31 is a 56-bit number halfway between two Singles.
TEST(ParseNumber, BreaksFiftySixBitTiesByWhatWasDropped) {
  const ParseCase cases[] = {
      // 16777221 * 2^39 + 128: accumulation stops at its last digit, and the
      // dropped fraction digit turns the 56-bit tie upward.
      {"9223374785633845376.5", times_two_to(8388611, 40), ""},
      // X + 0.64: the quotient by 100 is X + 1/2 and a remainder.
      {"36028807756382208.64", times_two_to(8388611, 32), ""},
      // Nineteen digits reach the stop threshold; taking the twentieth as
      // well would give 16775680 * 2^40.
      {"18445055773605101601", times_two_to(16775681, 40), ""},
  };
  for (const ParseCase& c : cases) expect_reads(c);
}

// x * 2^shift, x rounded to the given number of bits, to nearest, ties to even.
uint128 rounded(uint128 x, int bits, int& shift) {
  int width = 0;
  for (uint128 y = x; y != 0; y >>= 1) ++width;
  shift = width - bits;
  if (shift <= 0) return x << -shift;
  uint128 r = x >> shift;
  const uint128 rest = x & ((uint128{1} << shift) - 1);
  const uint128 half = uint128{1} << (shift - 1);
  if (rest > half || (rest == half && (r & 1))) ++r;
  if (r >> bits) {
    r >>= 1;
    ++shift;
  }
  return r;
}

// 10^n = 5^n * 2^n, and 5^55 still fits in 128 bits.
TEST(PowersOfTenForConversion, AreRoundedToNearest) {
  uint128 five = 1;
  for (int n = 0; n <= pow10::kMaxPow10; ++n, five *= 5) {
    const pow10::Pow10Entry& entry = pow10::kPow10[n];
    int shift = 0;
    EXPECT_EQ(entry.significand, rounded(five, 56, shift)) << n;
    EXPECT_EQ(entry.exponent2, n + shift) << n;
    EXPECT_EQ(entry.short_significand, rounded(five, 24, shift)) << n;
    const int scaled = n > 38 ? -128 : 0;
    EXPECT_EQ(entry.short_exponent, n + shift + Single::kExponentBias + scaled) << n;
  }
}

// Nine significant digits lie so close to a Single that no rounding step of
// the long stage can move the result off it; seventeen digits reach the
// deepest entries of the power table (down to 10^-55).
TEST(ParseNumber, ReadsNineAndSeventeenDigitsBackExactly) {
  std::mt19937_64 rng(7);
  char text[40];
  for (int i = 0; i < 200'000; ++i) {
    const Single v = random_single(rng);
    for (const char* format : {"%.8E", "%.16E"}) {
      std::snprintf(text, sizeof text, format, v.to_double());
      ASSERT_EQ(parse_number(text, 0).value, v) << text;
    }
  }
}

// Fixed-notation text holds D * 10^q with D below 10^7 and q from -7 to 6:
// a whole number below 10^7, read exactly, or D / 10^-q in one Single
// division by an exact power. Either way it reads back as the Single nearest
// to D * 10^q, so it gives v again exactly when D * 10^q lies in v's rounding
// interval: within half a unit of v's last bit (a quarter below a power of
// two), the ends counting only for an even significand.
bool lies_in_rounding_interval(int64_t d, int q, Single v) {
  using int128 = __int128;
  const int a = v.exponent() - Single::kExponentBias;  // v = M * 2^a, a from -48 to 1
  int128 ten = 1;
  for (int i = 0; i < (q < 0 ? -q : q); ++i) ten *= 10;
  // Everything times 2^(2 - a), and times 10^-q for a negative q.
  const int128 x = q < 0 ? int128{d} << (2 - a) : (int128{d} * ten) << (2 - a);
  const int128 scale = q < 0 ? ten : 1;
  const int128 m = int128{4} * v.significand() * scale;
  const int128 above = 2 * scale;
  const int128 below = v.significand() == Single::kHiddenBit ? scale : above;
  const bool even = v.significand() % 2 == 0;
  if (x == m + above || x == m - below) return even;
  return x > m - below && x < m + above;
}

TEST(ParseNumber, ReadsFixedNotationBackWhereItsDigitsLieInTheRoundingInterval) {
  std::mt19937_64 rng(11);
  int read_back = 0;
  int fixed = 0;
  while (fixed < 1'000'000) {
    // From 2^-24 to 2^25: every fixed-notation value and a few others.
    const Single v = random_single(rng, 105, 153);
    const std::string text = format_number(v);
    if (text.find('E') != std::string::npos) continue;
    ++fixed;
    int64_t d = 0;
    int q = 0;
    bool point = false;
    for (const char c : std::string_view(text).substr(1)) {
      if (c == '.') {
        point = true;
      } else {
        d = 10 * d + (c - '0');
        if (point) --q;
      }
    }
    const bool expected = lies_in_rounding_interval(d, q, v);
    const bool got = parse_number(text, 0).value == v;
    ASSERT_EQ(got, expected) << '"' << text << "\" for " << v.to_double();
    read_back += got;
  }
  // Seven digits are fewer than a Single carries: most values do not come back.
  EXPECT_GT(read_back, 100'000);
  EXPECT_LT(read_back, 600'000);
}

// Plain numerals take a fast path that hands over to the general reader at
// the first character it does not expect, a blank among them. With a blank in
// front, the general reader reads the whole numeral; with a blank inside, the
// fast path stops there and the general reader finishes. Blanks change
// nothing else (a blank just before what is left over is passed over too),
// so they must agree.
void expect_same_with_blanks(std::string_view text, char* buffer, int& mismatches) {
  const auto outcome = [](std::string_view t) {
    try {
      const ParsedNumber r = parse_number(t, 0);
      return std::pair{r.value, static_cast<int>(r.end)};
    } catch (const arith::RunError&) {
      return std::pair{Single(), -1};
    }
  };
  const auto [value, end] = outcome(text);
  for (std::size_t blank = 0; blank<text.size(); blank += text.size()> 2 ? text.size() / 2 : 1) {
    text.copy(buffer, blank);
    buffer[blank] = ' ';
    text.substr(blank).copy(buffer + blank + 1, text.size() - blank);
    const auto [other_value, other_end] = outcome(std::string_view(buffer, text.size() + 1));
    const int shifted = end < 0 ? -1 : end + (static_cast<std::size_t>(end) >= blank ? 1 : 0);
    if ((other_value != value || other_end != shifted) && ++mismatches <= 10)
      ADD_FAILURE() << '"' << text << "\" with a blank at " << blank;
  }
}

TEST(ParseNumber, ReadsEveryPlainNumeralOfUpToSevenDigitsAsTheGeneralReaderDoes) {
  // Every digit string of 1 to 7 digits, leading zeros included, with the
  // point before any digit, after the last or nowhere; one thread per block.
  const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<int> mismatches(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([t, threads, &mismatches] {
      char text[16];
      char buffer[16];
      for (int length = 1, limit = 10; length <= 7; ++length, limit *= 10) {
        for (int v = static_cast<int>(t); v < limit; v += static_cast<int>(threads)) {
          for (int i = length - 1, rest = v; i >= 0; --i, rest /= 10)
            text[i] = static_cast<char>('0' + rest % 10);
          expect_same_with_blanks(std::string_view(text, length), buffer, mismatches[t]);
          for (int point = 0; point <= length; ++point) {
            char with_point[16];
            std::copy(text, text + point, with_point);
            with_point[point] = '.';
            std::copy(text + point, text + length, with_point + point + 1);
            expect_same_with_blanks(std::string_view(with_point, length + 1), buffer,
                                    mismatches[t]);
          }
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();
  for (const int m : mismatches) EXPECT_EQ(m, 0);
}

TEST(ParseNumber, ReadsRandomPlainNumeralsAsTheGeneralReaderDoes) {
  std::mt19937_64 rng(13);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  char buffer[64];
  int mismatches = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    std::string text;
    const char* const signs[] = {"", "", "-", "+"};
    text += signs[pick(4)];
    // Up to 25 digits, past the stop threshold, around a point.
    const int digits = pick(26);
    const int point = pick(digits + 2) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(10)));
    }
    if (pick(2) == 0) {
      text += "EeDd"[pick(4)];
      text += signs[pick(4)];
      const int exponent_digits = pick(7);
      for (int d = 0; d < exponent_digits; ++d) text += static_cast<char>('0' + pick(10));
    }
    if (pick(8) == 0) text += "%.,x"[pick(4)];
    expect_same_with_blanks(text, buffer, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace core
