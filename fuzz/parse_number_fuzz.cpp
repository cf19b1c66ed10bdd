// parse_number from every position of an arbitrary line: the end lies between
// the start and the end of the line, and either a value comes back or error 6
// is raised. Lower case reads as upper case, and a sign put in front of digits
// negates the number or leaves it as it was.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "arith/run_error.h"
#include "core/numbers/parse.h"
#include "fuzz/require.h"

namespace {

using core::ParsedNumber;
using fuzzing::require;

// The outcome, or nothing for an overflow.
std::optional<ParsedNumber> parse(std::string_view line, std::size_t pos) {
  try {
    const ParsedNumber n = core::parse_number(line, pos);
    require(n.end >= pos && n.end <= line.size(), "end outside the start and the line's end");
    return n;
  } catch (const arith::RunError& error) {
    require(error.code() == arith::kOverflow, "an error other than overflow");
    return std::nullopt;
  }
}

// b is a, negated or not, with the ends counted from different starts.
bool same(const std::optional<ParsedNumber>& a, std::size_t a_end_shift,
          const std::optional<ParsedNumber>& b, std::size_t b_end_shift, bool negated) {
  if (!a || !b) return !a && !b;
  return (negated ? -a->value : a->value) == b->value &&
         a->end - a_end_shift == b->end - b_end_shift;
}

std::string upper_case(std::string_view line) {
  std::string s(line);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool starts_unsigned(std::string_view rest) {
  return !rest.empty() && ((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  for (std::size_t pos = 0; pos <= size; ++pos) {
    const std::optional<ParsedNumber> plain = parse(line, pos);
    require(same(plain, 0, parse(upper_case(line), pos), 0, false), "case changes the number");
    const std::string_view rest = line.substr(pos);
    if (!starts_unsigned(rest)) continue;
    const std::string minus = "-" + std::string(rest);
    const std::string plus = "+" + std::string(rest);
    require(same(plain, pos, parse(minus, 0), 1, true), "a minus sign does not negate");
    require(same(plain, pos, parse(plus, 0), 1, false), "a plus sign changes the number");
  }
  return 0;
}
