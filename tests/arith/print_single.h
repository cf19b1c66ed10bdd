#pragma once
// Shows a Single in test failures as its fields and its exact value.

#include <cstdio>
#include <ostream>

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

}  // namespace arith
