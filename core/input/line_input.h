#pragma once
// The questions: the prompt and "? " on the screen, one line from the line
// editor, and its conversion into fields. A line of the wrong shape brings
// "?Redo from start" and the question again; a number out of range brings
// "Overflow" first. Nothing is handed back before the whole line is accepted.

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "arith/single.h"
#include "core/device/devices.h"
#include "core/input/line_editor.h"
#include "core/output/output.h"

namespace core {

enum class FieldKind { kString, kNumber };
using FieldValue = std::variant<std::string, arith::Single>;

// The conversion of a finished line: the values, or why it was rejected.
struct Conversion {
  enum class Outcome { kAccepted, kRedo, kOverflow } outcome;
  std::vector<FieldValue> values;  // only when accepted
};

Conversion convert_line(std::string_view line, std::span<const FieldKind> kinds);

// The conversion of a line for a question of one number, allocating nothing:
// what convert_line gives for the one kind kNumber.
struct NumberAnswer {
  Conversion::Outcome outcome;
  arith::Single value;  // only when accepted
};

NumberAnswer convert_number_answer(std::string_view line);

class LineInput {
 public:
  LineInput(Output& output, Keyboard& keyboard, Display& display, Speaker& speaker,
            Interruption& interruption);

  // Asks until a line is accepted and returns one value per field; the caller
  // stores them.
  std::vector<FieldValue> ask(std::string_view prompt, std::span<const FieldKind> kinds);
  arith::Single ask_number(std::string_view prompt);
  std::string ask_string(std::string_view prompt);

 private:
  Output& output_;
  Display& display_;
  LineEditor editor_;
};

// Byte by byte as unsigned codes, then the shorter is the lesser: <0, 0 or >0.
int compare_strings(std::string_view a, std::string_view b);

}  // namespace core
