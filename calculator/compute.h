#pragma once
// The circuit computation: a fixed sequence of Single operations, each rounded
// on its own, with five results cut to hundredths.

#include <array>

#include "arith/single.h"
#include "calculator/state.h"

namespace calculator {

// Intermediates that no variable keeps, for checking the computation.
struct CircuitTrace {
  arith::Single resistance_product;   // impedance x power factor
  arith::Single resistance_hundreds;  // that x 100, before the floor
  arith::Single impedance_square;
  arith::Single resistance_square;
  arith::Single reactance_root;  // before the cut
  arith::Single current_square;
  arith::Single power_product;   // current's square x resistance
  arith::Single power_hundreds;  // that x 100, before the floor
  // The calls each of the seven statements made, in step order: an error in
  // a call is reported at that call's own address only when the statement
  // makes as many as its place has room for.
  std::array<int, 7> calls{};
};

// Whether the power factor question takes the value: at most 1, any value
// below included. One above 1 is asked again.
bool power_factor_accepted(arith::Single power_factor);

// Reads voltage, current, frequency and power factor; writes the seven results
// in step order. Errors 5, 6 and 11 propagate from the arithmetic.
void compute_circuit(State& s, CircuitTrace* trace = nullptr);

}  // namespace calculator
