#include "frame/session.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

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

// The printer as the dialogue uses it: its failure is reported at the
// calling place of the byte that failed. A printer that collects the report
// finds it only when it hands the bytes over, after the dialogue has gone
// on: the places of the bytes not yet handed over are kept, one for each run
// of bytes from one place. A failure found after the device took them all
// (a print command's exit, at the next key wait) is the last byte's.
class PlaceKeepingPrinter : public core::Printer {
 public:
  PlaceKeepingPrinter(core::Printer& printer, uint16_t& place) : printer_(printer), place_(place) {}

  bool available() const override { return printer_.available(); }
  uint8_t send(uint8_t byte) override {
    if (runs_.empty() || runs_.back().place != place_) runs_.push_back({sent_, place_});
    ++sent_;
    return placed(printer_.send(byte));
  }
  uint8_t hand_over() override {
    const uint8_t status = placed(printer_.hand_over());
    // Only the last byte's place is still wanted: for a failure at the end.
    if (status == 0 && runs_.size() > 1) runs_.erase(runs_.begin(), runs_.end() - 1);
    return status;
  }
  uint8_t end_job() override {
    const uint8_t status = placed(printer_.end_job());
    runs_.clear();
    sent_ = 0;
    return status;
  }

 private:
  struct Run {
    std::size_t first;  // the index in the job of the run's first byte
    uint16_t place;
  };

  uint8_t placed(uint8_t status) {
    if ((status & core::kPrinterFailure) && !runs_.empty()) {
      const std::size_t failing = std::min(printer_.taken(), sent_ - 1);
      const auto after =
          std::upper_bound(runs_.begin(), runs_.end(), failing,
                           [](std::size_t index, const Run& run) { return index < run.first; });
      place_ = (after == runs_.begin() ? after : std::prev(after))->place;
    }
    return status;
  }

  core::Printer& printer_;
  uint16_t& place_;
  std::vector<Run> runs_;  // of the job's bytes not yet handed over
  std::size_t sent_ = 0;   // in the job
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
