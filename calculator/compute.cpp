#include "calculator/compute.h"

#include "calculator/places.h"

namespace calculator {

using arith::Single;

namespace {

const Single kHundred = Single::from_integer(100);
const Single kHundredThousand = Single::from_integer(100000);
// 10680716 x 2^-26, the program's value for 1/(2 pi); not the nearest Single to it.
const Single kInductanceFactor = Single::from_parts(false, 10680716, 126);

// Each operation is a call of its statement, so an error in it shows its own place.
Single mul(Statement& st, Single a, Single b) {
  st.next_call();
  return a * b;
}
Single div(Statement& st, Single a, Single b) {
  st.next_call();
  return a / b;
}
Single sub(Statement& st, Single a, Single b) {
  st.next_call();
  return a - b;
}
Single floor(Statement& st, Single a) {
  st.next_call();
  return arith::floor(a);
}
Single sqrt(Statement& st, Single a) {
  st.next_call();
  return arith::sqrt(a);
}
Single square(Statement& st, Single a) {
  st.next_call();
  return arith::pow(a, 2);
}

// Times 100, the floor, divided by 100; hundreds receives the product.
Single cut_to_hundredths(Statement& st, Single x, Single& hundreds) {
  hundreds = mul(st, x, kHundred);
  return div(st, floor(st, hundreds), kHundred);
}

}  // namespace

void compute_circuit(State& s, CircuitTrace* trace) {
  CircuitTrace t;
  Single reactance_hundreds;  // not kept in the trace

  Statement impedance(s.place, Place::kImpedance);
  const Single scaled_voltage = mul(impedance, s.voltage, kHundred);
  const Single impedance_hundredths = floor(impedance, div(impedance, scaled_voltage, s.current));
  s.impedance = div(impedance, impedance_hundredths, kHundred);

  Statement resistance(s.place, Place::kResistance);
  t.resistance_product = mul(resistance, s.impedance, s.power_factor);
  s.resistance = cut_to_hundredths(resistance, t.resistance_product, t.resistance_hundreds);

  Statement difference(s.place, Place::kDifferenceOfSquares);
  t.impedance_square = square(difference, s.impedance);
  t.resistance_square = square(difference, s.resistance);
  s.difference_of_squares = sub(difference, t.impedance_square, t.resistance_square);

  Statement reactance(s.place, Place::kReactance);
  t.reactance_root = sqrt(reactance, s.difference_of_squares);
  s.reactance = cut_to_hundredths(reactance, t.reactance_root, reactance_hundreds);

  Statement henrys(s.place, Place::kInductanceHenrys);
  s.inductance_henrys = div(henrys, mul(henrys, s.reactance, kInductanceFactor), s.frequency);

  Statement millihenrys(s.place, Place::kInductanceMillihenrys);
  const Single hundredths_of_millihenrys =
      floor(millihenrys, mul(millihenrys, s.inductance_henrys, kHundredThousand));
  s.inductance_millihenrys = div(millihenrys, hundredths_of_millihenrys, kHundred);

  Statement power(s.place, Place::kPowerWatts);
  t.current_square = square(power, s.current);
  t.power_product = mul(power, t.current_square, s.resistance);
  s.power_watts = cut_to_hundredths(power, t.power_product, t.power_hundreds);

  if (trace != nullptr) *trace = t;
}

}  // namespace calculator
