#pragma once
// The arithmetic operations by name, on Single, float or double alike, so the
// arithmetic tests can hold an operation in a table and name it.

#include <cmath>
#include <ostream>

#include "arith/single.h"

namespace arith {

enum class Op { kAdd, kSub, kMul, kDiv, kSqrt };

inline void PrintTo(Op op, std::ostream* os) {
  constexpr const char* kNames[] = {"Add", "Sub", "Mul", "Div", "Sqrt"};
  *os << kNames[static_cast<int>(op)];
}

// The square root ignores b.
template <class T>
T apply(Op op, T a, T b) {
  using std::sqrt;
  switch (op) {
    case Op::kAdd:
      return a + b;
    case Op::kSub:
      return a - b;
    case Op::kMul:
      return a * b;
    case Op::kDiv:
      return a / b;
    case Op::kSqrt:
      return sqrt(a);
  }
  return T();
}

}  // namespace arith
