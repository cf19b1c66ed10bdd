/*
 * Works out a series circuit's values in seven statements, each storing its result in the state
 * for later ones to read. Small wrappers count every operation against its statement before
 * carrying it out. An error raised part-way leaves by exception, with the results written so far
 * still in the state.
 */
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
Single mul(Statement& statement, Single a, Single b) {
  statement.next_call();
  return a * b;
}
Single div(Statement& statement, Single a, Single b) {
  statement.next_call();
  return a / b;
}
Single sub(Statement& statement, Single a, Single b) {
  statement.next_call();
  return a - b;
}
Single floor(Statement& statement, Single a) {
  statement.next_call();
  return arith::floor(a);
}
Single sqrt(Statement& statement, Single a) {
  statement.next_call();
  return arith::sqrt(a);
}
Single square(Statement& statement, Single a) {
  statement.next_call();
  // The square is rounded once: pow multiplies the value by itself, then by one, which is exact.
  return arith::pow(a, 2);
}

// Times 100, the floor, divided by 100; hundreds receives the product.
Single cut_to_hundredths(Statement& statement, Single x, Single& hundreds) {
  // The floor goes towards minus infinity: 13.712 gives 1371.2, 1371 and 13.71, but -13.712 ends
  // at -13.72.
  hundreds = mul(statement, x, kHundred);
  return div(statement, floor(statement, hundreds), kHundred);
}

}  // namespace

bool power_factor_accepted(Single power_factor) {
  return power_factor <= Single::from_integer(1);
}

void compute_circuit(State& s, CircuitTrace* trace) {
  CircuitTrace traced;
  Single reactance_hundreds;  // not kept in the trace

  Statement impedance(s.place, Place::kImpedance);
  // Scaling comes before the division so that the floor cuts at hundredths: 120 over 7 gives
  // 12000, 1714.28, 1714 and 17.14. A zero current raises error 11.
  const Single scaled_voltage = mul(impedance, s.voltage, kHundred);
  const Single impedance_hundredths = floor(impedance, div(impedance, scaled_voltage, s.current));
  s.impedance = div(impedance, impedance_hundredths, kHundred);

  Statement resistance(s.place, Place::kResistance);
  traced.resistance_product = mul(resistance, s.impedance, s.power_factor);
  s.resistance =
      cut_to_hundredths(resistance, traced.resistance_product, traced.resistance_hundreds);

  Statement difference(s.place, Place::kDifferenceOfSquares);
  traced.impedance_square = square(difference, s.impedance);
  traced.resistance_square = square(difference, s.resistance);
  s.difference_of_squares = sub(difference, traced.impedance_square, traced.resistance_square);

  Statement reactance(s.place, Place::kReactance);
  traced.reactance_root = sqrt(reactance, s.difference_of_squares);
  s.reactance = cut_to_hundredths(reactance, traced.reactance_root, reactance_hundreds);

  Statement henrys(s.place, Place::kInductanceHenrys);
  // The inner product is counted and formed first; a zero frequency then raises error 11, whatever
  // the reactance.
  s.inductance_henrys = div(henrys, mul(henrys, s.reactance, kInductanceFactor), s.frequency);

  Statement millihenrys(s.place, Place::kInductanceMillihenrys);
  // A henry is 100000 hundredths of a millihenry: 0.0272686 gives 2726.86, 2726 and 27.26.
  const Single hundredths_of_millihenrys =
      floor(millihenrys, mul(millihenrys, s.inductance_henrys, kHundredThousand));
  s.inductance_millihenrys = div(millihenrys, hundredths_of_millihenrys, kHundred);

  Statement power(s.place, Place::kPowerWatts);
  traced.current_square = square(power, s.current);
  traced.power_product = mul(power, traced.current_square, s.resistance);
  s.power_watts = cut_to_hundredths(power, traced.power_product, traced.power_hundreds);

  // Read after the last operation, when the counts are final: 4, 4, 3, 4, 2, 3 and 5.
  traced.calls = {impedance.calls(), resistance.calls(),  difference.calls(), reactance.calls(),
                  henrys.calls(),    millihenrys.calls(), power.calls()};
  // A throw above skips this, leaving the caller's trace as it was.
  if (trace != nullptr) *trace = traced;
}

}  // namespace calculator
