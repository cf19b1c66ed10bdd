#pragma once
// Helpers shared by the console tests.

#include <cstdint>
#include <string>

#include "core/device/devices.h"
#include "core/screen/screen.h"
#include "support/single_values.h"

namespace core {

// The console's tests name Singles the same way.
using arith::error_of;
using arith::nearest;
using arith::num;
using arith::random_single;

// A screen row's codes as text, trailing blanks cut.
inline std::string row_text(const Screen& screen, int row) {
  std::string text;
  for (const Cell& cell : screen.row(row)) text.push_back(static_cast<char>(cell.code));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Keys, written short for the tables of cases.
inline Key character(uint8_t code) {
  return Key::character(code);
}
inline Key extended(ExtendedKey key) {
  return Key::extended_key(key);
}

}  // namespace core
