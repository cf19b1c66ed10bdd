#include "calculator/compute.h"

#include "calculator/places.h"

namespace calculator {

using arith::Single;

namespace {

const Single kHundred = Single::from_integer(100);
const Single kHundredThousand = Single::from_integer(100000);
// 10680716 x 2^-26, the program's value for 1/(2 pi); not the nearest Single to it.
const Single kInductanceFactor = Single::from_parts(false, 10680716, 126);

Single cut_to_hundredths(Single x, Single* hundreds = nullptr) {
  const Single scaled = x * kHundred;
  if (hundreds != nullptr) *hundreds = scaled;
  return arith::floor(scaled) / kHundred;
}

}  // namespace

void compute_circuit(State& s, CircuitTrace* trace) {
  CircuitTrace t;

  s.place = place_offset(Place::kImpedance);
  s.impedance = arith::floor(s.voltage * kHundred / s.current) / kHundred;

  s.place = place_offset(Place::kResistance);
  t.resistance_product = s.impedance * s.power_factor;
  s.resistance = cut_to_hundredths(t.resistance_product, &t.resistance_hundreds);

  s.place = place_offset(Place::kDifferenceOfSquares);
  t.impedance_square = arith::pow(s.impedance, 2);
  t.resistance_square = arith::pow(s.resistance, 2);
  s.difference_of_squares = t.impedance_square - t.resistance_square;

  s.place = place_offset(Place::kReactance);
  t.reactance_root = arith::sqrt(s.difference_of_squares);
  s.reactance = cut_to_hundredths(t.reactance_root);

  s.place = place_offset(Place::kInductanceHenrys);
  s.inductance_henrys = s.reactance * kInductanceFactor / s.frequency;

  s.place = place_offset(Place::kInductanceMillihenrys);
  s.inductance_millihenrys = arith::floor(s.inductance_henrys * kHundredThousand) / kHundred;

  s.place = place_offset(Place::kPowerWatts);
  t.current_square = arith::pow(s.current, 2);
  t.power_product = t.current_square * s.resistance;
  s.power_watts = cut_to_hundredths(t.power_product, &t.power_hundreds);

  if (trace != nullptr) *trace = t;
}

}  // namespace calculator
