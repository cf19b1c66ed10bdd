#include "calculator/places.h"

namespace calculator {
namespace {

void append_hex4(std::string& out, uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::string format_location(uint16_t offset) {
  std::string text;
  append_hex4(text, kCodeSegment);
  text += ':';
  append_hex4(text, offset);
  return text;
}

}  // namespace calculator
