#pragma once
// The free format of numbers, and the rounding conversion to a whole number.

#include <string>

#include "arith/single.h"

namespace core {

// The sign position ("-" or a blank) followed by at most seven significant
// digits in fixed or exponent notation: 2 to 13 characters. The channel adds
// the trailing blank of a number item. Never fails.
std::string format_number(arith::Single v);

// Nearest whole number, halves away from zero; error 6 outside -32768..32767.
int round_to_integer(arith::Single v);

}  // namespace core
