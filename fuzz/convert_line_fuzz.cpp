// convert_line on an arbitrary line, for one String field, one Single field
// and a list of fields following the line's commas. Every outcome is an
// accepted line with one value of the right kind per field, "?Redo from start"
// or "Overflow", and a rejected line hands back no values. One field must
// give what the field rules give.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arith/run_error.h"
#include "core/input/line_input.h"
#include "core/numbers/blank.h"
#include "core/numbers/parse.h"
#include "fuzz/require.h"

namespace {

using core::Conversion;
using core::FieldKind;
using core::FieldValue;
using core::is_blank;
using fuzzing::require;
using Outcome = Conversion::Outcome;

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  return pos;
}

// The String a line gives to a one-field question, or nothing for a line that
// must be asked again.
std::optional<std::string> string_answer(std::string_view line) {
  std::size_t pos = skip_blanks(line, 0);
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) return std::string(line.substr(pos + 1));
    if (skip_blanks(line, close + 1) != line.size()) return std::nullopt;
    return std::string(line.substr(pos + 1, close - pos - 1));
  }
  if (line.find(',', pos) != std::string_view::npos) return std::nullopt;
  std::size_t end = line.size();
  while (end > pos && line[end - 1] == ' ') --end;
  return std::string(line.substr(pos, end - pos));
}

void check_string_field(std::string_view line) {
  constexpr FieldKind kinds[] = {FieldKind::kString};
  const Conversion c = core::convert_line(line, kinds);
  const std::optional<std::string> expected = string_answer(line);
  if (!expected) {
    require(c.outcome == Outcome::kRedo && c.values.empty(), "String field not rejected");
    return;
  }
  require(c.outcome == Outcome::kAccepted && c.values.size() == 1, "String field not accepted");
  require(std::get<std::string>(c.values[0]) == *expected, "String field holds another text");
}

void check_number_field(std::string_view line) {
  constexpr FieldKind kinds[] = {FieldKind::kNumber};
  const Conversion c = core::convert_line(line, kinds);
  std::optional<core::ParsedNumber> number;
  try {
    number = core::parse_number(line, 0);
  } catch (const arith::RunError&) {
    require(c.outcome == Outcome::kOverflow && c.values.empty(), "overflow not reported");
    return;
  }
  if (skip_blanks(line, number->end) != line.size()) {
    require(c.outcome == Outcome::kRedo && c.values.empty(), "text after the number accepted");
    return;
  }
  require(c.outcome == Outcome::kAccepted && c.values.size() == 1, "a number not accepted");
  require(std::get<arith::Single>(c.values[0]) == number->value, "another number stored");
}

// A Single field wherever a field begins like a number, a String field
// elsewhere, so that lines of several fields can be accepted too.
std::vector<FieldKind> kinds_by_commas(std::string_view line) {
  std::vector<FieldKind> kinds;
  std::size_t pos = 0;
  while (kinds.size() < 8) {
    pos = skip_blanks(line, pos);
    const char c = pos < line.size() ? line[pos] : '\0';
    const bool numeric = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == '&';
    kinds.push_back(numeric ? FieldKind::kNumber : FieldKind::kString);
    pos = line.find(',', pos);
    if (pos == std::string_view::npos) break;
    ++pos;
  }
  return kinds;
}

void check_field_list(std::string_view line) {
  const std::vector<FieldKind> kinds = kinds_by_commas(line);
  const Conversion c = core::convert_line(line, kinds);
  require(c.outcome == Outcome::kAccepted || c.outcome == Outcome::kRedo ||
              c.outcome == Outcome::kOverflow,
          "an outcome out of its range");
  if (c.outcome != Outcome::kAccepted) {
    require(c.values.empty(), "values handed back from a rejected line");
    return;
  }
  require(c.values.size() == kinds.size(), "not one value per field");
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool number = std::holds_alternative<arith::Single>(c.values[i]);
    require(number == (kinds[i] == FieldKind::kNumber), "a value of the wrong kind");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  check_string_field(line);
  check_number_field(line);
  check_field_list(line);
  return 0;
}
