#include "core/output/output.h"

#include <string>

#include "arith/run_error.h"
#include "core/numbers/format.h"

namespace core {

Output::Output(Screen& screen, Printer& printer, Interruption& interruption)
    : screen_(screen), printer_(printer), interruption_(interruption) {}

// What the printer collected of the report goes to its device before the
// screen shows anything more, so that its failure shows where a failing byte
// would have shown it.
void Output::select_screen() {
  if (channel_ == Channel::kScreen) return;
  channel_ = Channel::kScreen;
  raise_for_status(printer_.hand_over());
}

void Output::select_printer() {
  channel_ = Channel::kPrinter;
}

void Output::print(std::string_view text, AfterPrint after) {
  check_printer();
  const int length = static_cast<int>(text.size());
  if (column() > 0 && length > width() - column()) break_line();
  for (char c : text) put(static_cast<uint8_t>(c));
  if (after == AfterPrint::kLineEnd) line_end();
}

void Output::print(arith::Single number, AfterPrint after) {
  check_printer();
  const std::string text = format_number(number);
  const int length = static_cast<int>(text.size()) + 1;
  if (column() > 0 && length > width() - column()) break_line();
  for (char c : text) put(static_cast<uint8_t>(c));
  put(' ');
  if (after == AfterPrint::kLineEnd) line_end();
}

void Output::tab(arith::Single n) {
  const int whole = round_to_integer(n);
  check_printer();
  const int target = whole >= 1 ? (whole - 1) % width() : 0;
  if (column() > target) break_line();
  for (int blanks = target - column(); blanks > 0; --blanks) put(' ');
}

void Output::line_end() {
  if (channel_ == Channel::kScreen) {
    screen_.line_end();
  } else {
    check_printer();
    printer_put('\r');
  }
}

// The line end of the fit rule and of a tab: on the screen the row's line
// goes on in the next row.
void Output::break_line() {
  if (channel_ == Channel::kScreen) {
    screen_.break_line();
  } else {
    line_end();
  }
}

void Output::screen_line_end() {
  screen_.line_end();
}

void Output::screen_char(uint8_t code) {
  screen_.put_char(code);
}

void Output::clear_screen() {
  screen_.clear();
}

void Output::set_colours(int f, int b, int d) {
  screen_.set_colours(f, b, d);
}

int Output::width() const {
  return channel_ == Channel::kScreen ? screen_.width() : kPrinterWidth;
}

int Output::column() const {
  return channel_ == Channel::kScreen ? screen_.cursor().column - 1 : printer_column_;
}

void Output::put(uint8_t code) {
  if (channel_ == Channel::kScreen) {
    screen_.put_char(code);
  } else {
    printer_put(code);
  }
}

void Output::printer_put(uint8_t code) {
  printer_send(code);
  if (code == '\r') {
    printer_send('\n');
    printer_column_ = 0;
  } else if (code >= 32 && ++printer_column_ == kPrinterWidth) {
    // The 80th printable character ends the line at once; the nested call sets the column back to
    // 0.
    printer_put('\r');
  }
}

void Output::end_print_job() {
  // Cleared first, so that a job whose end raises an error is not left marked as under way.
  print_job_under_way_ = false;
  raise_for_status(printer_.end_job());
}

void Output::printer_send(uint8_t code) {
  print_job_under_way_ = true;
  raise_for_status(printer_.send(code));
}

// A printer that failed while the program was being asked to end, or while
// a break was pending, gave up its wait for them: they come first.
void Output::raise_for_status(uint8_t status) {
  if (status != 0) {
    if (const int signal = interruption_.pending_termination()) throw TerminationRequested{signal};
    if (interruption_.take_break()) throw BreakRequested{};
  }
  // Tested before the I/O error alone, which would otherwise claim this case too.
  if ((status & kPrinterIoError) && (status & kPrinterOutOfPaper)) {
    arith::raise_error(arith::kOutOfPaper);
  }
  if (status & kPrinterIoError) arith::raise_error(arith::kDeviceFault);
  if (status & kPrinterTimeout) arith::raise_error(arith::kDeviceTimeout);
}

void Output::check_printer() const {
  if (channel_ == Channel::kPrinter && !printer_.available()) {
    arith::raise_error(arith::kDeviceUnavailable);
  }
}

}  // namespace core
