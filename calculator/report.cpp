#include "calculator/report.h"

#include "calculator/places.h"
#include "calculator/texts.h"

namespace calculator {

using console::Sep;

namespace {

// One report line after another, each its own statement and calling place.
class ReportWriter {
 public:
  ReportWriter(State& state, console::Output& out) : state_(state), out_(out) {}

  console::Output& begin_line() {
    state_.place = place_offset(report_line_place(++line_));
    out_.select_printer();
    return out_;
  }

  void blank_line() { begin_line().print(" ", Sep::kEnd); }

 private:
  State& state_;
  console::Output& out_;
  int line_ = 0;
};

}  // namespace

void print_report(State& s, console::Output& out) {
  ReportWriter report(s, out);
  for (std::string_view row : kTitleBox) {
    auto& line = report.begin_line();
    line.tab(s.tab_column);
    line.print(row, Sep::kEnd);
  }
  for (int i = 0; i < 4; ++i) report.blank_line();

  auto& resistor = report.begin_line();
  resistor.print("     THE RESISTOR VALUE IS ");
  resistor.print(s.resistance);
  resistor.print(" OHMS AT ");
  resistor.print(s.power_watts);
  resistor.print(" WATTS", Sep::kEnd);
  report.blank_line();

  auto& reactive = report.begin_line();
  reactive.print("     THE REQUIRED REACTIVE VALUE IS ");
  reactive.print(s.reactance);
  reactive.print(" OHMS", Sep::kEnd);
  report.blank_line();

  auto& frequency = report.begin_line();
  frequency.print("     WHICH AT ");
  frequency.print(s.frequency);
  frequency.print(" HERTZ REQUIRES AN INDUCTOR OF", Sep::kEnd);

  auto& inductance = report.begin_line();
  inductance.tab(s.tab_column);
  inductance.print(s.inductance_millihenrys);
  inductance.print("    mHENRYS", Sep::kEnd);
  report.blank_line();

  struct Input {
    std::string_view label;
    const arith::Single& value;
    std::string_view unit;
  };
  const Input inputs[] = {
      {"     INPUT VOLTAGE WAS ", s.voltage, " VOLTS RMS"},
      {"     INPUT RMS CURRENT WAS ", s.current, " AMPS"},
      {"     OPERATING FREQUENCY WAS ", s.frequency, " HERTZ"},
  };
  for (const Input& input : inputs) {
    auto& line = report.begin_line();
    line.print(input.label);
    line.print(input.value);
    line.print(input.unit, Sep::kEnd);
    report.blank_line();
  }

  auto& power_factor = report.begin_line();
  power_factor.print("     CIRCUIT HAS A POWER FACTOR OF ");
  power_factor.print(s.power_factor, Sep::kEnd);
  for (int i = 0; i < 3; ++i) report.blank_line();
}

}  // namespace calculator
