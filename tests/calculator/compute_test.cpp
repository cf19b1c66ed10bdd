/*
 * Checks the calculation of a circuit from voltage, current, frequency and power factor. The
 * inputs go through with_inputs into a State, compute_circuit fills in that State step by step,
 * and the tests read the results from it; an optional CircuitTrace also receives the intermediate
 * values and the number of calls per statement. Two worked examples are compared bit for bit, the
 * further cases by the decimals of their results and an error code. A RunError leaves the State as
 * far as it was filled, so the tests also inspect it after catching one, including the place where
 * the calculation stopped.
 */
#include "calculator/compute.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "arith/run_error.h"
#include "calculator/places.h"
#include "calculator/state.h"
#include "support/single_values.h"

namespace {

using arith::num;
using arith::Single;
using calculator::CircuitTrace;
using calculator::State;

struct Inputs {
  float voltage;
  float current;
  float frequency;
  float power_factor;
};

void PrintTo(const Inputs& in, std::ostream* os) {
  *os << in.voltage << " V, " << in.current << " A, " << in.frequency << " Hz, pf "
      << in.power_factor;
}

// The inputs as a test name, "120V_10A_60Hz_pf0p8": "m" for a minus, "p" for
// the point.
std::string label(const Inputs& in) {
  std::string name;
  // "%g" gives six significant digits, so -1.0000001 comes out as "m1", and 1e20 as "1e20" with
  // its plus sign dropped. Two cases of one suite whose inputs agree to six digits would share a
  // name, which GoogleTest refuses.
  const auto add = [&name](float v, const char* unit) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    for (const char* p = text; *p != '\0'; ++p) {
      if (*p == '-') {
        name += 'm';
      } else if (*p == '.') {
        name += 'p';
      } else if (*p != '+') {
        name += *p;
      }
    }
    name += unit;
  };
  add(in.voltage, "V_");
  add(in.current, "A_");
  add(in.frequency, "Hz_pf");
  add(in.power_factor, "");
  return name;
}

// Serves any case type that keeps its Inputs in a member called in.
template <class Case>
std::string case_label(const testing::TestParamInfo<Case>& info) {
  return label(info.param.in);
}

// Sets the four inputs and leaves the rest at the State's initial values. The error cases count on
// that when they expect 0 in fields the calculation did not reach.
State with_inputs(const Inputs& in) {
  State s;
  s.voltage = num(in.voltage);
  s.current = num(in.current);
  s.frequency = num(in.frequency);
  s.power_factor = num(in.power_factor);
  return s;
}

// The expected binary32 patterns, in the order of the calculation. The examples fill them by
// position and they share one type, so moving a field changes what the numbers mean without a
// compiler message; fields and examples must change together. 0x41400000, for instance, is 12, the
// impedance at 120 V and 10 A.
struct WorkedExample {
  Inputs in;
  uint32_t impedance;
  uint32_t resistance_product;
  // Scaling by 100 before the floor keeps two decimals. In the second example 92 x .85 gives
  // 0x429C6667, a little above 78.2; scaled and floored it is 7820, and dividing by 100 gives
  // 0x429C6666.
  uint32_t resistance_hundreds;
  uint32_t resistance;
  uint32_t impedance_square;
  uint32_t resistance_square;
  // In the first example 12 squared less 9.6 squared, 144 - 92.16, or about 51.84.
  uint32_t difference_of_squares;
  // The root before it is cut to two decimals: about 48.464 in the second example, where the
  // reactance is 48.46.
  uint32_t reactance_root;
  uint32_t reactance;
  uint32_t inductance_henrys;
  uint32_t inductance_millihenrys;
  uint32_t current_square;
  uint32_t power_product;
  // In the second example 6.25 x 78.2 comes out just under 488.75, so this is just under 48875.
  // The floor takes 48874, and the power is 488.74 rather than 488.75.
  uint32_t power_hundreds;
  uint32_t power_watts;
};

void PrintTo(const WorkedExample& w, std::ostream* os) {
  PrintTo(w.in, os);
}

class ComputeWorkedExample : public testing::TestWithParam<WorkedExample> {};

TEST_P(ComputeWorkedExample, EveryIntermediateBitForBit) {
  const WorkedExample& w = GetParam();
  State s = with_inputs(w.in);
  CircuitTrace t;
  // The State keeps the results and the trace the values between them; the rows below draw on
  // both.
  calculator::compute_circuit(s, &t);
  const struct {
    const char* name;
    Single got;
    uint32_t want;
  } rows[] = {
      {"impedance", s.impedance, w.impedance},
      {"impedance x power factor", t.resistance_product, w.resistance_product},
      {"  x 100", t.resistance_hundreds, w.resistance_hundreds},
      {"resistance", s.resistance, w.resistance},
      {"impedance's square", t.impedance_square, w.impedance_square},
      {"resistance's square", t.resistance_square, w.resistance_square},
      {"difference of squares", s.difference_of_squares, w.difference_of_squares},
      {"its square root", t.reactance_root, w.reactance_root},
      {"reactance", s.reactance, w.reactance},
      {"inductance in henrys", s.inductance_henrys, w.inductance_henrys},
      {"inductance in millihenrys", s.inductance_millihenrys, w.inductance_millihenrys},
      {"current's square", t.current_square, w.current_square},
      {"current's square x resistance", t.power_product, w.power_product},
      {"  x 100", t.power_hundreds, w.power_hundreds},
      {"power in watts", s.power_watts, w.power_watts},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.got, Single::from_binary32(row.want))
        << row.name << " want " << std::hex << std::uppercase << row.want;
  }
}

// Every operation is a call of its own: each statement makes the calls its
// place has room for, so that an error shows the address of the operation
// that raised it.
TEST(Compute, EachStatementMakesTheCallsOfItsPlace) {
  State s = with_inputs({120, 10, 60, 0.8f});
  CircuitTrace t;
  calculator::compute_circuit(s, &t);
  // The trace counts the computation's statements from 0, while the table of places starts earlier
  // in the program, so the impedance's index is the distance between the two. This holds while the
  // computation's places follow each other without a gap.
  const int first = static_cast<int>(calculator::Place::kImpedance);
  for (int i = 0; i < static_cast<int>(t.calls.size()); ++i)
    EXPECT_EQ(t.calls[i], calculator::kPlaces[first + i].calls) << "statement " << i + 1;
}

// An error in a later call of a statement is reported at that call's own
// address, two bytes on for each call before it.
TEST(Compute, AnErrorShowsTheAddressOfItsOwnCall) {
  using calculator::Place;
  // Inputs that let the earlier calls pass and overflow in the named one. In the first case the
  // impedance 1e18 squares to 1e36, but the resistance 2e19 squares to 4e38. In the third, 1e19
  // squared is 1e38 and doubling it must already overflow: the range of Single ends below
  // binary32's limit of about 3.4e38.
  const struct {
    Inputs in;
    Place statement;
    int call;  // from 1
  } cases[] = {
      {{1e18f, 1, 60, 20}, Place::kDifferenceOfSquares, 2},  // the resistance's square
      {{1e36f, 1, 60, 10}, Place::kResistance, 2},           // x 100
      {{2e19f, 1e19f, 60, 1}, Place::kPowerWatts, 2},        // the square x resistance
      {{1e19f, 1e18f, 60, 1}, Place::kPowerWatts, 3},        // x 100
  };
  for (const auto& c : cases) {
    State s = with_inputs(c.in);
    try {
      calculator::compute_circuit(s);
      // Reached only when nothing was thrown; without it, a case that no longer raises its error
      // would pass.
      ADD_FAILURE() << "no error for voltage " << c.in.voltage;
    } catch (const arith::RunError& error) {
      EXPECT_EQ(error.code(), arith::kOverflow) << c.in.voltage;
      // Call 1 lies at the statement's own address, call 3 four bytes after it.
      EXPECT_EQ(s.place, calculator::place_offset(c.statement) + 2 * (c.call - 1)) << c.in.voltage;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Circuit, ComputeWorkedExample,
                         testing::Values(
                             // 120 V, 10 A, 60 Hz, power factor .8
                             WorkedExample{{120, 10, 60, 0.8f},
                                           0x41400000,
                                           0x4119999A,
                                           0x44700001,
                                           0x4119999A,
                                           0x43100000,
                                           0x42B851EC,
                                           0x424F5C28,
                                           0x40E66666,
                                           0x40E66666,
                                           0x3C9C74AF,
                                           0x4198B852,
                                           0x42C80000,
                                           0x44700001,
                                           0x47BB8001,
                                           0x44700000},
                             // 230 V, 2.5 A, 50 Hz, power factor .85
                             WorkedExample{{230, 2.5f, 50, 0.85f},
                                           0x42B80000,
                                           0x429C6667,
                                           0x45F46001,
                                           0x429C6666,
                                           0x46044000,
                                           0x45BF19EB,
                                           0x4512CC2A,
                                           0x4241DB25,
                                           0x4241D70A,
                                           0x3E1DF486,
                                           0x431A4000,
                                           0x40C80000,
                                           0x43F45FFF,
                                           0x473EEAFF,
                                           0x43F45EB8}),
                         case_label<WorkedExample>);

// Expected results as the decimals that identify them; unset ones aren't checked.
// After an error, the variables of the steps before it hold their new values
// and the later ones still hold 0.
struct FurtherCase {
  Inputs in;
  // The nullopt defaults let a case leave a result out, which is different from expecting 0.
  std::optional<float> impedance = std::nullopt;
  std::optional<float> resistance = std::nullopt;
  std::optional<float> difference_of_squares = std::nullopt;
  std::optional<float> reactance = std::nullopt;
  std::optional<float> inductance_henrys = std::nullopt;
  std::optional<float> inductance_millihenrys = std::nullopt;
  std::optional<float> power_watts = std::nullopt;
  // 0 stands for a calculation that runs to its end without a RunError.
  int error = 0;
};

void PrintTo(const FurtherCase& c, std::ostream* os) {
  PrintTo(c.in, os);
}

class ComputeFurtherCase : public testing::TestWithParam<FurtherCase> {};

TEST_P(ComputeFurtherCase, Results) {
  const FurtherCase& c = GetParam();
  // Declared outside the try block so that the steps finished before an error can still be
  // checked.
  State s = with_inputs(c.in);
  int error = 0;
  try {
    calculator::compute_circuit(s);
  } catch (const arith::RunError& e) {
    error = e.code();
  }
  EXPECT_EQ(error, c.error);
  const struct {
    const char* name;
    Single got;
    std::optional<float> want;
  } rows[] = {
      {"impedance", s.impedance, c.impedance},
      {"resistance", s.resistance, c.resistance},
      {"difference of squares", s.difference_of_squares, c.difference_of_squares},
      {"reactance", s.reactance, c.reactance},
      {"inductance in henrys", s.inductance_henrys, c.inductance_henrys},
      {"inductance in millihenrys", s.inductance_millihenrys, c.inductance_millihenrys},
      {"power in watts", s.power_watts, c.power_watts},
  };
  for (const auto& row : rows) {
    if (row.want) {
      EXPECT_EQ(row.got, num(*row.want)) << row.name;
    }
  }
}

constexpr int kIllegal = arith::kIllegalFunctionCall;
constexpr int kOverflow = arith::kOverflow;
constexpr int kByZero = arith::kDivisionByZero;

// The floor goes towards minus infinity, which shows in the negative cases: at -10 A, -12 x .8 x
// 100 falls just below -960 and is floored to -961, so the resistance is -9.61. At 96 V with a
// factor of -1 the resistance is likewise -9.61 against an impedance of 9.6; the difference of
// squares turns negative and its root is illegal. At 5.3 V the impedance is .53 but the resistance
// .52, since .53 x 100 falls just under 53. At .05 V the impedance's half a hundredth is floored
// to 0, and the later results follow it.
INSTANTIATE_TEST_SUITE_P(
    Circuit, ComputeFurtherCase,
    testing::Values(
        FurtherCase{.in = {120, 10, 60, 1},
                    .resistance = 12,
                    .difference_of_squares = 0,
                    .reactance = 0,
                    .inductance_henrys = 0,
                    .inductance_millihenrys = 0,
                    .power_watts = 1200},
        FurtherCase{.in = {5.3f, 10, 60, 1},
                    .impedance = 0.53f,
                    .resistance = 0.52f,
                    .difference_of_squares = 0.010499984f,
                    .reactance = 0.1f,
                    .inductance_millihenrys = 0.26f,
                    .power_watts = 52},
        FurtherCase{.in = {120, 10, 60, 0},
                    .resistance = 0,
                    .reactance = 12,
                    .inductance_millihenrys = 31.83f,
                    .power_watts = 0},
        FurtherCase{.in = {120, 10, 60, -0.5f},
                    .resistance = -6,
                    .reactance = 10.39f,
                    .inductance_millihenrys = 27.56f,
                    .power_watts = -600},
        FurtherCase{.in = {120, 10, 60, -1},
                    .resistance = -12,
                    .difference_of_squares = 0,
                    .reactance = 0,
                    .power_watts = -1200},
        FurtherCase{.in = {96, 10, 60, -1}, .reactance = 0, .error = kIllegal},
        FurtherCase{.in = {120, 10, 60, -2}, .reactance = 0, .error = kIllegal},
        FurtherCase{.in = {120, 10, 60, -1.001f}, .reactance = 0, .error = kIllegal},
        FurtherCase{.in = {-96, 10, 60, 1}, .reactance = 0, .error = kIllegal},
        FurtherCase{.in = {-120, 10, 60, -1.0000001f}, .resistance = 12},
        FurtherCase{.in = {120, -10, 60, 0.8f},
                    .impedance = -12,
                    .resistance = -9.61f,
                    .reactance = 7.18f,
                    .inductance_millihenrys = 19.04f,
                    .power_watts = -961},
        FurtherCase{.in = {120, 10, -60, 0.8f},
                    .impedance = 12,
                    .resistance = 9.6f,
                    .reactance = 7.2f,
                    .inductance_henrys = -0.019098608f,
                    .inductance_millihenrys = -19.1f,
                    .power_watts = 960},
        FurtherCase{.in = {0, 10, 60, 0.8f},
                    .impedance = 0,
                    .resistance = 0,
                    .difference_of_squares = 0,
                    .reactance = 0,
                    .inductance_henrys = 0,
                    .inductance_millihenrys = 0,
                    .power_watts = 0},
        FurtherCase{.in = {0.05f, 10, 60, 0.8f},
                    .impedance = 0,
                    .resistance = 0,
                    .difference_of_squares = 0,
                    .reactance = 0,
                    .inductance_henrys = 0,
                    .inductance_millihenrys = 0,
                    .power_watts = 0},
        FurtherCase{.in = {-0.001f, 1, 60, 0.8f},
                    .impedance = -0.01f,
                    .resistance = -0.01f,
                    .difference_of_squares = 0,
                    .reactance = 0,
                    .power_watts = -0.01f},
        FurtherCase{.in = {120, 0, 60, 0.8f}, .impedance = 0, .error = kByZero},
        FurtherCase{
            .in = {120, 10, 0, 0.8f}, .reactance = 7.2f, .inductance_henrys = 0, .error = kByZero},
        // A large inductance: the step to millihenrys scales by exactly 100000
        // before the floor. 15915507 / 100, shown as 159155.1.
        FurtherCase{.in = {1000, 1, 1, 0},
                    .resistance = 0,
                    .reactance = 1000,
                    .inductance_millihenrys = 159155.078125f,
                    .power_watts = 0},
        FurtherCase{.in = {1.8e36f, 1, 60, 0.8f}, .impedance = 0, .error = kOverflow},
        FurtherCase{.in = {1e36f, 1, 60, 0.8f}, .difference_of_squares = 0, .error = kOverflow},
        FurtherCase{.in = {1e20f, 1.4e19f, 60, 0.8f},
                    .inductance_millihenrys = 11.35f,
                    .power_watts = 0,
                    .error = kOverflow}),
    case_label<FurtherCase>);

}  // namespace
