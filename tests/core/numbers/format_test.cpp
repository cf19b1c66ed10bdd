#include "core/numbers/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "arith/run_error.h"
#include "core/numbers/pow10_tables.h"
#include "support/console_support.h"

namespace core {
namespace {

using arith::Single;
using uint128 = unsigned __int128;

const Single kLargest = Single::from_parts(false, 0xFFFFFF, 255);
const Single kSmallest = Single::from_parts(false, 0x800000, 1);

struct FormatCase {
  const char* value;
  const char* text;
};

TEST(FormatNumber, WritesTheFreeFormat) {
  const FormatCase cases[] = {
      {"0", " 0"},
      {"1", " 1"},
      {"-1", "-1"},
      {"0.5", " .5"},
      {"-0.5", "-.5"},
      {"0.1", " .1"},
      {"0.8", " .8"},
      {"9.6", " 9.6"},
      {"12.34", " 12.34"},
      {"19.09", " 19.09"},
      {"123.456", " 123.456"},
      {"1234.5678", " 1234.568"},
      {"3.14159265", " 3.141593"},
      {"0.66666666666666667", " .6666667"},
      {"960", " 960"},
      {"100000", " 100000"},
      {"999999.95", " 999999.9"},
      {"1234567", " 1234567"},
      {"1234567.8", " 1234568"},
      {"8388608", " 8388608"},
      {"9999999", " 9999999"},
      {"10000000", " 1E+07"},
      {"12345678", " 1.234568E+07"},
      {"-12345678", "-1.234568E+07"},
      {"1E+20", " 1E+20"},
      {"0.01", " .01"},
      {"0.001", " .001"},
      {"0.0012345", " .0012345"},
      {"0.00123456", " 1.23456E-03"},
      {"0.012345678", " 1.234568E-02"},
      {"0.1234567", " .1234567"},
      {"0.0000001", " .0000001"},
      {"0.00000015", " 1.5E-07"},
      {"0.00000001", " 1E-08"},
      {"-2.5E-15", "-2.5E-15"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(format_number(nearest(c.value)), c.text) << c.value;
  EXPECT_EQ(format_number(kLargest), " 1.701412E+38");
  EXPECT_EQ(format_number(kSmallest), " 2.938736E-39");
  EXPECT_EQ(format_number(-Single()), " 0");
}

// The first stage rounds to eight digits, the second to seven, so a value
// just below a seven-digit half point can still round up; and a carry can run
// through all seven digits.
TEST(FormatNumber, RoundsInTwoStages) {
  const FormatCase cases[] = {
      {"2.0000004", " 2.000001"},     // 2.000000476..., N = 20000005
      {"2.3333334", " 2.333334"},     // 2.333333492..., N = 23333335
      {"8.0000315", " 8.000032"},     // 8.0000314712..., N = 80000315
      {"0.01", " .01"},               // 0.0099999998, N = 99999998
      {"9.999999497E+20", " 1E+21"},  // the carry raises the exponent
      {"9.999999507E-17", " 1E-16"},
      {"0.000099999997", " .0001"},  // 9.99999974...E-05
  };
  for (const FormatCase& c : cases) EXPECT_EQ(format_number(nearest(c.value)), c.text) << c.value;
}

// Where the table rows are not exact, the fixed-point product can end in a
// guard byte of exactly 128; the tie goes to the even N, which decides the
// eighth digit.
TEST(FormatNumber, BreaksFirstStageTiesToEven) {
  const struct {
    uint32_t m;
    uint8_t e;
    const char* text;
  } cases[] = {
      {8389047, 110, " 1.907448E-06"},  // N = 19074484
      {8585255, 200, " 2.416534E+21"},  // N = 24165344
      // At the smallest exponents a significand whose low 16 bits are clear
      // drops nothing in the product's first shift, which therefore sets no
      // sticky bit: the tie stays one and goes to the even N, ending in 4;
      // taken as above the tie, N would end in 5 and round the seventh digit
      // up.
      {0x8C0000, 9, " 8.22846E-37"},    // N = 82284604
      {0xC40000, 18, " 5.89816E-34"},   // N = 58981604
      {0xE70000, 35, " 9.111343E-29"},  // N = 91113434
      {0x860000, 38, " 4.228294E-28"},  // N = 42282944
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_number(Single::from_parts(false, c.m, c.e)), c.text) << c.text;
}

// The low byte of a table row counts to its last bit: rows whose last bit is
// set (10^-2 and the large exponents' rows) give the seventh digit one lower
// without it.
TEST(FormatNumber, UsesTheWholeLowByteOfTheTableRow) {
  const struct {
    uint32_t m;
    uint8_t e;
    const char* text;
  } cases[] = {
      {0x870035, 161, " 4.529876E+09"}, {0x810005, 205, " 7.614821E+22"},
      {0x82005B, 234, " 4.119909E+31"}, {0xC13257, 251, " 8.025075E+36"},
      {0x81003F, 255, " 8.573585E+37"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_number(Single::from_parts(false, c.m, c.e)), c.text) << c.text;
}

TEST(PowersOfTenForFormat, MatchTheListedRows) {
  EXPECT_EQ(pow10::scale_row(0).p, 0x80000000u);
  EXPECT_EQ(pow10::scale_row(0).t, 1);
  EXPECT_EQ(pow10::scale_row(1).p, 0xA0000000u);
  EXPECT_EQ(pow10::scale_row(1).t, 4);
  EXPECT_EQ(pow10::scale_row(2).p, 0xC8000000u);
  EXPECT_EQ(pow10::scale_row(2).t, 7);
  EXPECT_EQ(pow10::scale_row(-1).p, 0xCCCCCCCCu);
  EXPECT_EQ(pow10::scale_row(-1).t, -3);
}

int bit_length(uint128 x) {
  int n = 0;
  for (; x != 0; x >>= 1) ++n;
  return n;
}

// 10^k = 5^k * 2^k, and 5^46 fits in 128 bits: P(k) is the leading 32 bits of
// 5^k cut off, and for negative k, floor(2^(31 + b) / 5^-k) with b the bit
// length of 5^-k.
TEST(PowersOfTenForFormat, AreTheLeading32BitsCutOff) {
  for (int k = pow10::kMinScale; k <= pow10::kMaxScale; ++k) {
    uint128 five = 1;
    for (int i = 0; i < std::abs(k); ++i) five *= 5;
    const int b = bit_length(five);
    const pow10::ScaleRow row = pow10::scale_row(k);
    if (k >= 0) {
      EXPECT_EQ(row.p, static_cast<uint64_t>(b >= 32 ? five >> (b - 32) : five << (32 - b))) << k;
      EXPECT_EQ(row.t, b + k) << k;
    } else {
      EXPECT_EQ(row.p, static_cast<uint64_t>((uint128{1} << (31 + b)) / five)) << k;
      EXPECT_EQ(row.t, 1 - b - -k) << k;
    }
    EXPECT_EQ(row.t, static_cast<int>(std::floor(k * std::log2(10.0))) + 1) << k;
  }
}

// Also, s = (e + t(k)) mod 8 is e + t(k) - 152 itself for every e.
TEST(PowersOfTenForFormat, ScaleFollowsTheExponent) {
  for (int e = 1; e <= 255; ++e) {
    const int k = pow10::kDecimalScale[e];
    EXPECT_EQ(k, static_cast<int>(std::ceil((153 - e) * std::log10(2.0)))) << e;
    const int s = e + pow10::scale_row(k).t - 152;
    EXPECT_TRUE(s >= 0 && s < 8) << e;
  }
}

// The free format's shape: the sign position, then digits with at most seven
// significant ones, a point only with a non-zero digit at the end behind it,
// and exponent notation exactly where fixed notation cannot hold the value.
// Returns the place of the point counted from the first significant digit, or
// nothing when the text is not in the format.
std::optional<int> point_place(std::string_view text, bool negative) {
  if (text.size() < 2 || text.size() > 13 || text[0] != (negative ? '-' : ' ')) return {};
  const std::string_view body = text.substr(1);
  const std::size_t e = body.find('E');
  const std::string_view mantissa = body.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  const auto all_digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!all_digits(whole) || !all_digits(fraction)) return {};
  if (point != std::string_view::npos && (fraction.empty() || fraction.back() == '0')) return {};
  if (whole.empty() ? fraction.empty() : whole[0] == '0') return {};
  const std::size_t leading_zeros = whole.empty() ? fraction.find_first_not_of('0') : 0;
  const std::size_t significant = whole.size() + fraction.size() - leading_zeros;
  if (significant > 7) return {};
  if (e == std::string_view::npos) {
    if (whole.size() > 7 || fraction.size() > 7) return {};
    return whole.empty() ? -static_cast<int>(leading_zeros) : static_cast<int>(whole.size());
  }
  const std::string_view exponent = body.substr(e + 1);
  if (whole.size() != 1 || exponent.size() != 3 || (exponent[0] != '+' && exponent[0] != '-') ||
      !all_digits(exponent.substr(1)))
    return {};
  const int power = (exponent[0] == '-' ? -1 : 1) * std::stoi(std::string(exponent.substr(1)));
  const int last_place = power + 1 - static_cast<int>(significant);
  if (power <= 6 && last_place >= -7) return {};
  return power + 1;
}

// The text stays within six tenths of a unit of its seventh digit: half a
// unit from the second rounding, at most a tenth from the first.
TEST(FormatNumber, KeepsTheFormatForRandomValues) {
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 1'000'000; ++i) {
    const Single v = random_single(rng);
    std::string text;
    ASSERT_NO_THROW(text = format_number(v)) << v.to_double();
    const std::optional<int> point = point_place(text, v.negative());
    ASSERT_TRUE(point.has_value()) << '"' << text << "\" for " << v.to_double();
    const double printed = std::strtod(text.c_str(), nullptr);
    const double unit = std::pow(10.0, *point - 7);
    ASSERT_LE(std::fabs(printed - v.to_double()), 0.6 * unit)
        << '"' << text << "\" for " << v.to_double();
  }
}

// Where the table rows for k = 0 to 10 are exact and their low bytes zero
// (magnitudes from 2^-9 to 2^25), the first stage is plain rounding of
// |v| * 10^k to a whole number, ties to even; the second rounds half up at the
// eighth digit.
TEST(FormatNumber, RoundsExactlyWhereTheTableIsExact) {
  std::mt19937_64 rng(5);
  for (int round = 0; round < 1'000'000; ++round) {
    const Single v = random_single(rng);
    const int e = 120 + static_cast<int>(rng() % 34);
    const int k = pow10::kDecimalScale[e];
    uint64_t ten = 1;
    for (int j = 0; j < k; ++j) ten *= 10;
    // |v| * 10^k = M * 10^k / 2^(152 - e)
    const int shift = 152 - e;
    const uint128 scaled = uint128{v.significand()} * ten;
    uint64_t n = static_cast<uint64_t>(shift < 0 ? scaled << -shift : scaled >> shift);
    if (shift > 0) {
      const uint128 rest = scaled & ((uint128{1} << shift) - 1);
      const uint128 half = uint128{1} << (shift - 1);
      if (rest > half || (rest == half && (n & 1))) ++n;
    }
    const uint64_t unit = n >= 100'000'000 ? 100 : 10;
    const uint64_t d = n / unit + (n % unit >= unit / 2 ? 1 : 0);
    // The text must show D * unit * 10^-k.
    const Single w = Single::from_parts(v.negative(), v.significand(), static_cast<uint8_t>(e));
    const std::string text = format_number(w);
    uint64_t digits = 0;
    int q = k;
    bool point = false;
    std::size_t i = 1;
    for (; i < text.size() && text[i] != 'E'; ++i) {
      if (text[i] == '.') {
        point = true;
      } else {
        digits = 10 * digits + static_cast<uint64_t>(text[i] - '0');
        if (point) --q;
      }
    }
    if (i < text.size()) q += std::stoi(text.substr(i + 1));
    ASSERT_GE(q, 0) << text;
    for (; q > 0; --q) digits *= 10;
    ASSERT_EQ(digits, d * unit) << '"' << text << "\" for " << w.to_double();
  }
}

TEST(RoundToInteger, RoundsHalvesAwayFromZero) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {
      {"0", 0},
      {"18", 18},
      {"18.49", 18},
      {"18.5", 19},
      {"0.49", 0},
      {"0.4999999", 0},
      {"0.5", 1},
      {"-0.5", -1},
      {"2.5", 3},
      {"-2.5", -3},
      {"-0.4999999", 0},
      // Far below 1/2, where the fraction has more bits than a shift can take.
      {"0.003", 0},
      {"-1E-10", 0},
      {"1.2E-38", 0},
      {"32767.4", 32767},
      {"-32767.5", -32768},
      {"-32768.4", -32768},
      {"-32768", -32768},
      {"32767", 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(round_to_integer(nearest(c.value)), c.expected) << c.value;
}

TEST(RoundToInteger, RaisesOverflowOutsideSixteenBits) {
  const Single cases[] = {nearest("32767.5"), nearest("-32768.5"), nearest("32768"),
                          nearest("65536"),   nearest("1E10"),     -kLargest};
  for (const Single v : cases) {
    try {
      round_to_integer(v);
      ADD_FAILURE() << "no error for " << v.to_double();
    } catch (const arith::RunError& error) {
      EXPECT_EQ(error.code(), arith::kOverflow) << v.to_double();
    }
  }
}

}  // namespace
}  // namespace core
