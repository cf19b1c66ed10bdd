/*
 * Checks a number's text without using the formatter's own code. read_free_format takes the text
 * apart into sign, digits and a power of ten, refusing what breaks the grammar; format_fault
 * compares that with the Single in floating point, and rounds_to decides in exact integers whether
 * a Single is the nearest to the decimal. A caller should have an empty fault before it passes the
 * decimal to rounds_to.
 */
#include "fuzz/free_format_check.h"

#include <cmath>
#include <cstdlib>

namespace fuzzing {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view take_digits(std::string_view& s) {
  std::size_t n = 0;
  while (n < s.size() && is_digit(s[n])) ++n;
  const std::string_view digits = s.substr(0, n);
  s.remove_prefix(n);
  return digits;
}

int count_digits(int64_t n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

double power_of_ten(int n) {
  return std::pow(10.0, n);
}

}  // namespace

std::optional<FreeFormatText> read_free_format(std::string_view text) {
  if (text.size() < 2 || text.size() > 13 || (text[0] != ' ' && text[0] != '-')) return {};
  FreeFormatText f;
  f.value.negative = text[0] == '-';
  std::string_view rest = text.substr(1);
  if (rest == "0") return f;

  const std::string_view whole = take_digits(rest);
  std::string_view fraction;
  if (!rest.empty() && rest[0] == '.') {
    rest.remove_prefix(1);
    fraction = take_digits(rest);
    // A point needs digits after it, and the last may not be 0.
    if (fraction.empty() || fraction.back() == '0') return {};
  }
  if (whole.empty() && fraction.empty()) return {};
  // A value below 1 starts with its point: " .5", not " 0.5".
  if (!whole.empty() && whole[0] == '0') return {};

  int exponent = 0;
  if (!rest.empty() && rest[0] == 'E') {
    f.exponent_notation = true;
    if (whole.size() != 1 || rest.size() != 4 || (rest[1] != '+' && rest[1] != '-') ||
        !is_digit(rest[2]) || !is_digit(rest[3]))
      return {};
    exponent = (rest[2] - '0') * 10 + (rest[3] - '0');
    if (rest[1] == '-') exponent = -exponent;
    rest = {};
  }
  if (!rest.empty()) return {};

  std::string digits = std::string(whole) + std::string(fraction);
  // A nonzero digit is sure to remain, since whole cannot start with 0 nor fraction end with it;
  // the loop below relies on that to stop. " .05" gives digits 5, scale -2; " 1500" gives 15,
  // scale 2.
  digits.erase(0, digits.find_first_not_of('0'));
  int scale = exponent - static_cast<int>(fraction.size());
  while (digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  if (digits.size() > 7) return {};
  f.value.digits = std::atoll(digits.c_str());
  f.value.scale = scale;
  return f;
}

std::string format_fault(arith::Single v, std::string_view text) {
  if (v.is_zero()) return text == " 0" ? "" : "zero is not written \" 0\"";
  const std::optional<FreeFormatText> f = read_free_format(text);
  if (!f) return "breaks the grammar";
  const Decimal& d = f->value;
  if (d.negative != v.negative()) return "wrong sign position";
  if (d.digits == 0) return "a non-zero value written as 0";
  const int point = d.scale + count_digits(d.digits);  // the place of the point
  // Fixed notation has room for seven places on either side of the point. Ten million is digits 1,
  // scale 7, so point is 8 and it needs an exponent.
  const bool fixed_cannot_hold = d.scale < -7 || point > 7;
  if (f->exponent_notation != fixed_cannot_hold) return "wrong notation";
  const double written = static_cast<double>(d.digits) * power_of_ten(d.scale);
  // One unit of the seventh significant digit: for 1500, point is 4 and the unit 0.001. The limit
  // of 0.6 leaves a little room beyond exact rounding.
  const double unit = power_of_ten(point - 7);
  if (std::fabs(written - std::fabs(v.to_double())) > 0.6 * unit) return "digits too far off";
  return "";
}

// Meant for fixed notation, where format_fault holds scale between -7 and 6, so the powers of ten
// stay small enough for 128 bits.
bool rounds_to(const Decimal& d, arith::Single r) {
  using int128 = __int128;
  if (r.is_zero() || d.negative != r.negative()) return false;
  const int a = r.exponent() - arith::Single::kExponentBias;  // r = M * 2^a, a at most 1
  int128 ten = 1;
  for (int i = 0; i < std::abs(d.scale); ++i) ten *= 10;
  // Both sides times 2^(2 - a), and times 10^-scale for a negative scale.
  const int128 x = d.scale < 0 ? int128{d.digits} << (2 - a) : (int128{d.digits} * ten) << (2 - a);
  const int128 scale = d.scale < 0 ? ten : 1;
  // In this scaling r is 4M and the next Single up is 4 away, so the halfway point is 2 above. For
  // 1, M is 2^23 and a is -23: x = 1 << 25 = 4M.
  const int128 m = int128{4} * r.significand() * scale;
  const int128 above = 2 * scale;
  // At a power of two the Single below is only half as far away, so the halfway point is 1 below
  // instead of 2.
  const int128 below = r.significand() == arith::Single::kHiddenBit ? scale : above;
  const bool even = r.significand() % 2 == 0;
  // An exact tie belongs to the Single with the even significand.
  if (x == m + above || x == m - below) return even;
  return x > m - below && x < m + above;
}

}  // namespace fuzzing
