/*
 * Steps the current place through a statement's calls, and writes an offset as the segment and
 * offset text that ends an error line.
 */
#include "calculator/places.h"

#include <stdexcept>

#include "arith/run_error.h"

namespace calculator {
namespace {

void append_hex4(std::string& out, uint16_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Highest digit first, with leading zeros kept: 0x0031 gives 0031.
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

void Statement::next_call() {
  if (calls_ == entry_.calls)
    throw std::logic_error("a statement makes more calls than its place has room for");
  // The count rises after its use, so kImpedance's four calls get 0x0165, 0x0167, 0x0169 and
  // 0x016B.
  current_place_ = static_cast<uint16_t>(entry_.offset + 2 * calls_++);
}

std::string format_location(uint16_t offset) {
  std::string text;
  append_hex4(text, kCodeSegment);
  text += ':';
  append_hex4(text, offset);
  return text;
}

std::string error_report_line(int code, uint16_t offset) {
  std::string text(arith::error_message(code));
  text += " at address ";
  text += format_location(offset);
  return text;
}

}  // namespace calculator
