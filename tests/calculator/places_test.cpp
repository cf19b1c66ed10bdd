// The location of a fatal error: the calling place of the failing call, from
// the table of places, for every call of the computation that can fail and
// for the report's lines on a failing printer.

#include "calculator/places.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "arith/run_error.h"
#include "calculator/compute.h"
#include "calculator/report.h"
#include "calculator/state.h"
#include "consoles/memory/memory_devices.h"
#include "core/output/output.h"
#include "support/single_values.h"

namespace calculator {
namespace {

using arith::num;
using arith::Single;

// The place of the call-th call (from 0) of a statement.
uint16_t call_place(Place place, int call) {
  return static_cast<uint16_t>(place_offset(place) + 2 * call);
}

// The report's lines are the places from kReportFirstLine on, 0x1C apart.
uint16_t report_line_call(int line, int call) {
  return static_cast<uint16_t>(place_offset(Place::kReportFirstLine) + 0x1C * (line - 1) +
                               2 * call);
}

TEST(ErrorPlaces, LieInProgramOrder) {
  EXPECT_EQ(format_location(call_place(Place::kColours, 0)), "0E4F:0031");
  EXPECT_EQ(format_location(call_place(Place::kImpedance, 1)), "0E4F:0167");
  EXPECT_EQ(report_line_call(31, 0), place_offset(Place::kReportLastLine));
  EXPECT_EQ(place_offset(Place::kFarewell), 0x0031 + 0x1C * 54);
}

// The addresses the program has reported so far: every place 0x1C after the
// one before, from 0x0031. A place added between two of them takes an offset
// of its own, and this test then passes over it.
TEST(ErrorPlaces, KeepTheirAddresses) {
  for (int i = 0; i <= static_cast<int>(Place::kFarewell); ++i)
    EXPECT_EQ(place_offset(static_cast<Place>(i)), 0x0031 + 0x1C * i) << "place " << i;
}

struct ComputeCase {
  const char* name;
  float voltage, current, frequency, power_factor;
  Place place;
  int call;
  int error;
};

TEST(ErrorPlaces, EachFailingCallOfTheComputationHasItsPlace) {
  constexpr int kOverflow = arith::kOverflow;
  const ComputeCase cases[] = {
      {"voltage x 100", 1e37f, 10, 60, 0.8f, Place::kImpedance, 0, kOverflow},
      {"/ current", 120, 0, 60, 0.8f, Place::kImpedance, 1, arith::kDivisionByZero},
      {"impedance x power factor", 1e36f, 1, 60, 1000, Place::kResistance, 0, kOverflow},
      {"resistance x 100", 1e36f, 1, 60, 10, Place::kResistance, 1, kOverflow},
      {"impedance squared", 1e20f, 1, 60, 0.8f, Place::kDifferenceOfSquares, 0, kOverflow},
      {"resistance squared", 1e10f, 1, 60, 1e10f, Place::kDifferenceOfSquares, 1, kOverflow},
      {"square root", 120, 10, 60, -2, Place::kReactance, 0, arith::kIllegalFunctionCall},
      {"/ frequency", 120, 10, 0, 0.8f, Place::kInductanceHenrys, 1, arith::kDivisionByZero},
      {"henrys x 100000", 1000, 1, 1e-32f, 0, Place::kInductanceMillihenrys, 0, kOverflow},
      {"current squared", 1e20f, 1e20f, 60, 0.8f, Place::kPowerWatts, 0, kOverflow},
      {"current squared x resistance", 1e20f, 1e19f, 60, 1, Place::kPowerWatts, 1, kOverflow},
      {"power x 100", 1e19f, 1e18f, 60, 1, Place::kPowerWatts, 2, kOverflow},
  };
  for (const ComputeCase& c : cases) {
    SCOPED_TRACE(c.name);
    State s;
    s.voltage = num(c.voltage);
    s.current = num(c.current);
    s.frequency = num(c.frequency);
    s.power_factor = num(c.power_factor);
    EXPECT_EQ(arith::error_of([&] { compute_circuit(s); }), c.error);
    EXPECT_EQ(s.place, call_place(c.place, c.call)) << format_location(s.place);
  }
}

// The report of the worked example, and the place at which it stops when the
// printer fails at one byte.
class ReportPlaces : public ::testing::Test {
 protected:
  ReportPlaces() {
    state_.tab_column = Single::from_integer(18);
    state_.voltage = num(120);
    state_.current = num(10);
    state_.frequency = num(60);
    state_.power_factor = num(0.8f);
    compute_circuit(state_);
    consoles::memory::MemoryPrinter printer;
    print(printer);
    report_ = printer.bytes();
  }

  void print(consoles::memory::MemoryPrinter& printer) {
    core::SilentSpeaker speaker;
    core::Screen screen(80, speaker);
    core::Interruption interruption;
    core::Output out(screen, printer, interruption);
    print_report(state_, out);
  }

  // The index of the first byte of a report line (from 1).
  std::size_t line_start(int line) const {
    std::size_t pos = 0;
    for (int i = 1; i < line; ++i) pos = report_.find("\r\n", pos) + 2;
    return pos;
  }

  // The place after a printer timeout at this byte.
  uint16_t place_of_failure_at(std::size_t index) {
    consoles::memory::MemoryPrinter printer;
    printer.set_status_at(index, core::kPrinterTimeout);
    EXPECT_EQ(arith::error_of([&] { print(printer); }), 24);
    return state_.place;
  }

  State state_;
  std::string report_;
};

TEST_F(ReportPlaces, EveryLineIsAStatementOfItsOwn) {
  ASSERT_EQ(line_start(32), report_.size());
  for (int line = 1; line <= 31; ++line) {
    EXPECT_EQ(place_of_failure_at(line_start(line)), report_line_call(line, 0)) << "line " << line;
  }
}

// Line 15: "     THE RESISTOR VALUE IS " 9.6 " OHMS AT " 960 " WATTS", each
// item a call; line 20 begins with a tab.
TEST_F(ReportPlaces, AFailureInsideALineIsAtTheCallOfItsItem) {
  ASSERT_EQ(report_.substr(line_start(15), 32), "     THE RESISTOR VALUE IS  9.6 ");
  const struct {
    int line;
    std::size_t offset;
    int call;
  } cases[] = {
      {15, 26, 0},  // the text's last byte
      {15, 27, 1},  // the number's sign position
      {15, 31, 1},  // the number's trailing blank
      {15, 32, 2},  // " OHMS AT "
      {15, 52, 4},  // the line end after " WATTS"
      {20, 16, 0},  // the tab to column 18
      {20, 17, 1},  // the number after it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place_of_failure_at(line_start(c.line) + c.offset), report_line_call(c.line, c.call))
        << "line " << c.line << ", byte " << c.offset;
  }
}

}  // namespace
}  // namespace calculator
