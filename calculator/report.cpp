/*
 * Prints the results and typed values of one calculation through ReportWriter, whose chained calls
 * each mark a place and then send one item. A call of line() moves to the next numbered statement
 * and has to come before the first item of each line. The lines and their items must match the
 * place table: one item too many makes next_call throw, and a line added here shifts those after
 * it to other places.
 */
#include "calculator/report.h"

#include <optional>

#include "calculator/places.h"
#include "calculator/texts.h"

namespace calculator {

using arith::Single;
using core::AfterPrint;

namespace {

// The report's lines, one statement after another on the printer, each tab and
// print item a call of its own.
class ReportWriter {
 public:
  ReportWriter(State& state, core::Output& out) : state_(state), out_(out) {}

  ReportWriter& line() {
    // Replaces the statement and so restarts its call count; the increment comes first, which
    // makes the first line number 1.
    statement_.emplace(state_.place, report_line_place(++line_));
    out_.select_printer();
    return *this;
  }
  ReportWriter& tab() {
    statement_->next_call();
    out_.tab(state_.tab_column);
    return *this;
  }
  ReportWriter& text(std::string_view text, AfterPrint after = AfterPrint::kStay) {
    statement_->next_call();
    out_.print(text, after);
    return *this;
  }
  ReportWriter& number(Single value, AfterPrint after = AfterPrint::kStay) {
    statement_->next_call();
    out_.print(value, after);
    return *this;
  }
  // One space as a single item, since the table gives a blank line one call.
  void blank_line() { line().text(" ", AfterPrint::kLineEnd); }

 private:
  State& state_;
  core::Output& out_;
  // Empty until the first line(), so tab(), text() and number() must not come before it.
  std::optional<Statement> statement_;
  int line_ = 0;
};

}  // namespace

void print_report(State& s, core::Output& out) {
  ReportWriter report(s, out);
  for (std::string_view row : kTitleBox) report.line().tab().text(row, AfterPrint::kLineEnd);
  for (int i = 0; i < 4; ++i) report.blank_line();

  report.line()
      .text("     THE RESISTOR VALUE IS ")
      .number(s.resistance)
      .text(" OHMS AT ")
      .number(s.power_watts)
      .text(" WATTS", AfterPrint::kLineEnd);
  report.blank_line();
  report.line()
      .text("     THE REQUIRED REACTIVE VALUE IS ")
      .number(s.reactance)
      .text(" OHMS", AfterPrint::kLineEnd);
  report.blank_line();
  report.line()
      .text("     WHICH AT ")
      .number(s.frequency)
      .text(" HERTZ REQUIRES AN INDUCTOR OF", AfterPrint::kLineEnd);
  report.line().tab().number(s.inductance_millihenrys).text("    mHENRYS", AfterPrint::kLineEnd);
  report.blank_line();

  report.line()
      .text("     INPUT VOLTAGE WAS ")
      .number(s.voltage)
      .text(" VOLTS RMS", AfterPrint::kLineEnd);
  report.blank_line();
  report.line()
      .text("     INPUT RMS CURRENT WAS ")
      .number(s.current)
      .text(" AMPS", AfterPrint::kLineEnd);
  report.blank_line();
  report.line()
      .text("     OPERATING FREQUENCY WAS ")
      .number(s.frequency)
      .text(" HERTZ", AfterPrint::kLineEnd);
  report.blank_line();

  // The number itself ends this line, which therefore makes two calls, not three.
  report.line()
      .text("     CIRCUIT HAS A POWER FACTOR OF ")
      .number(s.power_factor, AfterPrint::kLineEnd);
  for (int i = 0; i < 3; ++i) report.blank_line();
}

}  // namespace calculator
