// format_number on any Single, taken from four bytes: exponent byte (0 for
// zero), sign bit and 23 significand bits. The text follows the free format,
// comes out the same every time, and a fixed-notation text reads back as the
// Single nearest to it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/numbers/format.h"
#include "core/numbers/parse.h"
#include "fuzz/free_format_check.h"
#include "fuzz/require.h"

using arith::Single;
using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  uint32_t bits;
  std::memcpy(&bits, data, 4);
  const auto exponent = static_cast<uint8_t>(bits >> 24);
  const Single v =
      exponent == 0
          ? Single()
          : Single::from_parts((bits >> 23) & 1, (bits & 0x7FFFFF) | Single::kHiddenBit, exponent);
  const std::string text = core::format_number(v);
  if (const std::string fault = fuzzing::format_fault(v, text); !fault.empty())
    fuzzing::fail("\"" + text + "\": " + fault);
  require(core::format_number(v) == text, "a second call gives another text");

  const fuzzing::FreeFormatText f = *fuzzing::read_free_format(text);
  if (v.is_zero() || f.exponent_notation) return 0;
  const core::ParsedNumber back = core::parse_number(text, 0);
  if (back.end != text.size() || !fuzzing::rounds_to(f.value, back.value))
    fuzzing::fail("\"" + text + "\" does not read back as the Single nearest to it");
  return 0;
}
