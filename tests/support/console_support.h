#pragma once
// Helpers shared by the console tests.

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arith/run_error.h"
#include "arith/single.h"
#include "console/devices.h"
#include "console/screen.h"

namespace console {

// The Single of a binary32 value, which must be one.
inline arith::Single num(float v) {
  return arith::Single::from_binary32(std::bit_cast<uint32_t>(v));
}

// strtof rounds correctly, so this is the Single nearest to the decimal.
inline arith::Single nearest(const char* decimal) {
  return arith::Single::from_binary32(std::bit_cast<uint32_t>(std::strtof(decimal, nullptr)));
}

// The code of the run-time error f raises, or 0 when it raises none.
template <class F>
int error_of(F&& f) {
  try {
    f();
  } catch (const rlcalc::RunError& e) {
    return e.code();
  }
  return 0;
}

// A screen row's codes as text, trailing blanks cut.
inline std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (const Cell& cell : screen.row(row)) text.push_back(static_cast<char>(cell.code));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

inline Key c(uint8_t code) {
  return Key::character(code);
}
inline Key x(ExtendedKey key) {
  return Key::extended_key(key);
}

}  // namespace console
