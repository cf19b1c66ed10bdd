#pragma once
// An independent reading of the free number format, for the fuzz targets and
// the exhaustive check: the grammar, the choice of notation, the closeness of
// the digits to the value, and whether a decimal reads back as a given Single.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "arith/single.h"

namespace fuzzing {

// (-1)^negative * digits * 10^scale, digits without trailing zeros.
struct Decimal {
  bool negative = false;
  int64_t digits = 0;
  int scale = 0;
};

struct FreeFormatText {
  Decimal value;
  bool exponent_notation = false;
};

// The value a text of the free format stands for; nothing when the text
// breaks the grammar (sign position, at most seven significant digits, a
// point only before a non-zero last digit, two exponent digits).
std::optional<FreeFormatText> read_free_format(std::string_view text);

// Why text cannot be the free format of v, or empty when it can: the grammar,
// the sign, exponent notation exactly when fixed notation cannot hold the
// digits, and the digits within six tenths of a unit of the seventh digit.
std::string format_fault(arith::Single v, std::string_view text);

// Whether d lies in r's rounding interval, so that the nearest Single to d is
// r: within half a unit of r's last bit (a quarter below a power of two), an
// end counting only for an even significand. For the values fixed notation
// can show: fewer than eight digits, scale -7 to 6, r non-zero below 2^25.
bool rounds_to(const Decimal& d, arith::Single r);

}  // namespace fuzzing
