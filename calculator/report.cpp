#include "calculator/report.h"

#include <optional>

#include "calculator/places.h"
#include "calculator/texts.h"

namespace calculator {

using arith::Single;
using console::Sep;

namespace {

// The report's lines, one statement after another on the printer, each tab and
// print item a call of its own.
class ReportWriter {
 public:
  ReportWriter(State& state, console::Output& out) : state_(state), out_(out) {}

  ReportWriter& line() {
    statement_.emplace(state_.place, report_line_place(++line_));
    out_.select_printer();
    return *this;
  }
  ReportWriter& tab() {
    statement_->next_call();
    out_.tab(state_.tab_column);
    return *this;
  }
  ReportWriter& text(std::string_view text, Sep sep = Sep::kStay) {
    statement_->next_call();
    out_.print(text, sep);
    return *this;
  }
  ReportWriter& number(Single value, Sep sep = Sep::kStay) {
    statement_->next_call();
    out_.print(value, sep);
    return *this;
  }
  void blank_line() { line().text(" ", Sep::kEnd); }

 private:
  State& state_;
  console::Output& out_;
  std::optional<Statement> statement_;
  int line_ = 0;
};

}  // namespace

void print_report(State& s, console::Output& out) {
  ReportWriter report(s, out);
  for (std::string_view row : kTitleBox) report.line().tab().text(row, Sep::kEnd);
  for (int i = 0; i < 4; ++i) report.blank_line();

  report.line()
      .text("     THE RESISTOR VALUE IS ")
      .number(s.resistance)
      .text(" OHMS AT ")
      .number(s.power_watts)
      .text(" WATTS", Sep::kEnd);
  report.blank_line();
  report.line()
      .text("     THE REQUIRED REACTIVE VALUE IS ")
      .number(s.reactance)
      .text(" OHMS", Sep::kEnd);
  report.blank_line();
  report.line()
      .text("     WHICH AT ")
      .number(s.frequency)
      .text(" HERTZ REQUIRES AN INDUCTOR OF", Sep::kEnd);
  report.line().tab().number(s.inductance_millihenrys).text("    mHENRYS", Sep::kEnd);
  report.blank_line();

  report.line().text("     INPUT VOLTAGE WAS ").number(s.voltage).text(" VOLTS RMS", Sep::kEnd);
  report.blank_line();
  report.line().text("     INPUT RMS CURRENT WAS ").number(s.current).text(" AMPS", Sep::kEnd);
  report.blank_line();
  report.line().text("     OPERATING FREQUENCY WAS ").number(s.frequency).text(" HERTZ", Sep::kEnd);
  report.blank_line();

  report.line().text("     CIRCUIT HAS A POWER FACTOR OF ").number(s.power_factor, Sep::kEnd);
  for (int i = 0; i < 3; ++i) report.blank_line();
}

}  // namespace calculator
