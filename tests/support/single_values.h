#pragma once
// Singles in tests: written from a binary32 value or a decimal, shown in
// failures as their fields and exact value, and the errors operations raise.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>

#include "arith/run_error.h"
#include "arith/single.h"

namespace arith {

inline void PrintTo(Single x, std::ostream* os) {
  if (x.is_zero()) {
    *os << "0";
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s%u*2^%d (%.9g)", x.negative() ? "-" : "",
                static_cast<unsigned>(x.significand()), x.exponent() - Single::kExponentBias,
                x.to_double());
  *os << text;
}

// The Single of a binary32 value, which must be one (-0 is not).
inline Single num(float v) {
  return Single::from_binary32(std::bit_cast<uint32_t>(v));
}

// strtof rounds correctly, so this is the Single nearest to the decimal.
inline Single nearest(const char* decimal) {
  return num(std::strtof(decimal, nullptr));
}

// A non-zero Single of either sign with an exponent byte in the given range,
// every significand alike.
inline Single random_single(std::mt19937_64& rng, int min_exponent = 1, int max_exponent = 255) {
  const uint64_t r = rng();
  const int span = max_exponent - min_exponent + 1;
  return Single::from_parts(
      r & 1, static_cast<uint32_t>((r >> 1) & 0x7FFFFF) | Single::kHiddenBit,
      static_cast<uint8_t>(min_exponent + static_cast<int>((r >> 24) % span)));
}

// The code of the run-time error f raises, or 0 when it raises none.
template <class F>
int error_of(F&& f) {
  try {
    f();
  } catch (const arith::RunError& e) {
    return e.code();
  }
  return 0;
}

}  // namespace arith
