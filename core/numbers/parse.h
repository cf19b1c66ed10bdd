#pragma once
// Text to number: one numeric field of a typed answer.

#include <cstddef>
#include <string_view>

#include "arith/single.h"

namespace core {

struct ParsedNumber {
  arith::Single value;
  std::size_t end;  // just after the last character that belongs to the number
};

// Reads the number that starts at pos in line (the end of the view stands for
// the line's terminating zero). Raises error 6 when it does not fit.
ParsedNumber parse_number(std::string_view line, std::size_t pos);

}  // namespace core
