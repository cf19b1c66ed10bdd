#include "frame/session.h"

#include <string_view>

#include "arith/run_error.h"
#include "calculator/dialogue.h"
#include "calculator/places.h"
#include "calculator/state.h"
#include "core/device/interruption.h"
#include "core/input/line_input.h"
#include "core/output/output.h"

namespace frame {
namespace {

void screen_text(core::Output& out, std::string_view text) {
  for (char c : text) out.screen_char(static_cast<uint8_t>(c));
}

void error_report(core::Output& out, const arith::RunError& error, uint16_t place) {
  out.screen_line_end();
  screen_text(out, calculator::error_report_line(error.code(), place));
  out.screen_line_end();
  out.screen_line_end();
}

void break_report(core::Output& out) {
  out.screen_char('\r');
  screen_text(out, "*Break*");
  out.screen_line_end();
}

// The printer as the dialogue uses it. A print job's failure shows only once
// its report is complete, at the next key wait; it is reported at the calling
// place of the last byte printed, not at the question asked by then.
class PlaceKeepingPrinter : public core::Printer {
 public:
  PlaceKeepingPrinter(core::Printer& printer, uint16_t& place) : printer_(printer), place_(place) {}

  bool available() const override { return printer_.available(); }
  uint8_t send(uint8_t byte) override {
    printed_place_ = place_;
    return printer_.send(byte);
  }
  uint8_t end_job() override {
    const uint8_t status = printer_.end_job();
    if (status != 0) place_ = printed_place_;
    return status;
  }

 private:
  core::Printer& printer_;
  uint16_t& place_;
  uint16_t printed_place_ = 0;
};

// The end of the dialogue, with its report on the screen.
Ending run_to_end(calculator::State& state, core::Output& out, core::LineInput& input) {
  try {
    calculator::run_dialogue(state, out, input);
    out.screen_line_end();
    return Ending(EndKind::kOrderly);
  } catch (const arith::RunError& error) {
    error_report(out, error, state.place);
    return Ending(EndKind::kErrorReport, error.code());
  } catch (const core::BreakRequested&) {
    break_report(out);
    return Ending(EndKind::kBreak);
  } catch (const core::TerminationRequested& end) {
    return Ending(EndKind::kTermination, end.signal);
  }
}

}  // namespace

Ending run_session(core::Console& console, core::Printer& printer) {
  calculator::State state;
  core::Screen screen(console.screen_width(), console.speaker());
  core::Display& display = console.attach(screen);
  PlaceKeepingPrinter placed_printer(printer, state.place);
  core::Interruption& interruption = console.interruption();
  core::Output out(screen, placed_printer, interruption);
  core::LineInput input(out, console.keyboard(), display, console.speaker(), interruption);

  Ending ending;
  try {
    ending = run_to_end(state, out, input);
    display.hand_back();
  } catch (const core::WriteFailed& failure) {
    // A write that failed while the program was being asked to end failed
    // for that request (SIGPIPE from a reader that left): the end comes first.
    const int signal = interruption.pending_termination();
    ending = signal != 0 ? Ending(EndKind::kTermination, signal)
                         : Ending(EndKind::kWriteFailure, failure.error);
    // What is left of the screen cannot be written either.
    try {
      display.hand_back();
    } catch (const core::WriteFailed&) {
    }
  }
  ending.printer_faults = printer.close();
  return ending;
}

}  // namespace frame
