/*
 * Puts a question on the screen, reads one edited line and converts it into typed fields. One
 * position runs through the line: a field reader moves it past its own text, then a shared check
 * steps it over the comma or demands the line's end. The first field that fails ends the
 * conversion, and the asking loop puts the question again. Text fields are copied out, because the
 * line is only a view into the editor's state.
 */
#include "core/input/line_input.h"

#include <algorithm>
#include <cstdint>

#include "arith/run_error.h"
#include "core/numbers/blank.h"
#include "core/numbers/parse.h"

namespace core {
namespace {

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
  while (pos < line.size() && is_blank(line[pos])) ++pos;
  return pos;
}

// Leaves pos on whatever follows the field, for field_ends to judge: "a,b" in quotes keeps its
// comma, and text after the closing quote gets the line rejected there.
std::string string_field(std::string_view line, std::size_t& pos) {
  pos = skip_blanks(line, pos);
  if (pos < line.size() && line[pos] == '"') {
    const std::size_t begin = pos + 1;
    // Without a closing quote find returns npos, and the min lets the field run to the line's end.
    const std::size_t close = std::min(line.find('"', begin), line.size());
    pos = std::min(close + 1, line.size());
    return std::string(line.substr(begin, close - begin));
  }
  const std::size_t begin = pos;
  pos = std::min(line.find(',', begin), line.size());
  // Only spaces are trimmed here, so a trailing tab stays in the text although leading tabs are
  // skipped.
  std::size_t last = pos;
  while (last > begin && line[last - 1] == ' ') --last;
  return std::string(line.substr(begin, last - begin));
}

// What must follow a field: blanks, then the line's end after the last field
// or a comma before the next. On success pos stands after the comma.
bool field_ends(std::string_view line, std::size_t& pos, bool more) {
  pos = skip_blanks(line, pos);
  const bool comma = pos < line.size() && line[pos] == ',';
  if (more ? !comma : pos != line.size()) return false;
  // After the last field this puts pos one past the line's size, so it must not index the line
  // again.
  ++pos;
  return true;
}

// One Single field from pos and what follows it.
Conversion::Outcome number_field(std::string_view line, std::size_t& pos, bool more,
                                 arith::Single& value) {
  try {
    // An empty field parses as 0, so 5,,7 gives 5, 0 and 7 for three numbers. Letters such as xyz
    // also parse as 0, but pos stays on the x and field_ends then refuses the line.
    const ParsedNumber number = parse_number(line, pos);
    value = number.value;
    pos = number.end;
  } catch (const arith::RunError&) {
    return Conversion::Outcome::kOverflow;
  }
  return field_ends(line, pos, more) ? Conversion::Outcome::kAccepted : Conversion::Outcome::kRedo;
}

}  // namespace

Conversion convert_line(std::string_view line, std::span<const FieldKind> kinds) {
  std::vector<FieldValue> values;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool more = i + 1 < kinds.size();
    if (kinds[i] == FieldKind::kString) {
      values.emplace_back(string_field(line, pos));
      if (!field_ends(line, pos, more)) return {Conversion::Outcome::kRedo, {}};
    } else {
      arith::Single value;
      const Conversion::Outcome outcome = number_field(line, pos, more, value);
      if (outcome != Conversion::Outcome::kAccepted) return {outcome, {}};
      values.emplace_back(value);
    }
  }
  return {Conversion::Outcome::kAccepted, std::move(values)};
}

NumberAnswer convert_number_answer(std::string_view line) {
  NumberAnswer answer;
  std::size_t pos = 0;
  answer.outcome = number_field(line, pos, false, answer.value);
  return answer;
}

LineInput::LineInput(Output& output, Keyboard& keyboard, Display& display, Speaker& speaker,
                     Interruption& interruption)
    : output_(output),
      display_(display),
      editor_(output.screen(), keyboard, display, speaker, interruption) {}

std::vector<FieldValue> LineInput::ask(std::string_view prompt, std::span<const FieldKind> kinds) {
  while (true) {
    output_.select_screen();
    output_.print(prompt);
    output_.screen_char('?');
    output_.screen_char(' ');
    if (output_.print_job_under_way()) {
      // The job may take a while to finish: the question is shown first.
      display_.refresh();
      display_.flush();
    }
    output_.end_print_job();
    const std::string_view line = editor_.read_line();
    output_.screen_line_end();
    Conversion conversion = convert_line(line, kinds);
    switch (conversion.outcome) {
      case Conversion::Outcome::kAccepted:
        return std::move(conversion.values);
      case Conversion::Outcome::kOverflow:
        output_.print(arith::error_message(arith::kOverflow), AfterPrint::kLineEnd);
        // Leaves only the switch, so the redo message still follows.
        break;
      case Conversion::Outcome::kRedo:
        break;
    }
    output_.print("?Redo from start", AfterPrint::kLineEnd);
  }
}

arith::Single LineInput::ask_number(std::string_view prompt) {
  constexpr FieldKind kinds[] = {FieldKind::kNumber};
  // An accepted line holds one value per kind, so front() exists; it is copied before the
  // temporary vector is destroyed.
  return std::get<arith::Single>(ask(prompt, kinds).front());
}

std::string LineInput::ask_string(std::string_view prompt) {
  constexpr FieldKind kinds[] = {FieldKind::kString};
  return std::get<std::string>(std::move(ask(prompt, kinds).front()));
}

int compare_strings(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Where char is signed, codes from 128 up would otherwise compare below the letters.
    const int difference = static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]);
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace core
