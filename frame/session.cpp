#include "frame/session.h"

#include <string_view>

#include "arith/run_error.h"
#include "calculator/dialogue.h"
#include "calculator/places.h"
#include "calculator/state.h"
#include "console/break_flag.h"
#include "console/line_input.h"
#include "console/output.h"

namespace frame {
namespace {

void screen_text(console::Output& out, std::string_view text) {
  for (char c : text) out.screen_char(static_cast<uint8_t>(c));
}

int error_report(console::Output& out, const rlcalc::RunError& error, uint16_t place) {
  out.screen_line_end();
  screen_text(out, rlcalc::error_message(error.code()));
  screen_text(out, " at address ");
  screen_text(out, calculator::format_location(place));
  out.screen_line_end();
  out.screen_line_end();
  return error.code();
}

int break_report(console::Output& out) {
  out.screen_char('\r');
  screen_text(out, "*Break*");
  out.screen_line_end();
  return kExitBreak;
}

// The printer as the dialogue uses it. A print job's failure shows only once
// its report is complete, at the next key wait; it is reported at the calling
// place of the last byte printed, not at the question asked by then.
class PlaceKeepingPrinter : public console::Printer {
 public:
  PlaceKeepingPrinter(console::Printer& printer, uint16_t& place)
      : printer_(printer), place_(place) {}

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
  console::Printer& printer_;
  uint16_t& place_;
  uint16_t printed_place_ = 0;
};

}  // namespace

int run_session(Devices& devices) {
  calculator::State state;
  console::Screen screen(devices.screen_width, devices.speaker);
  console::Display& display = devices.attach_display(screen);
  PlaceKeepingPrinter printer(devices.printer, state.place);
  console::Output out(screen, printer);
  console::LineInput input(out, devices.keyboard, display, devices.speaker);

  int status = 0;
  try {
    calculator::run_dialogue(state, out, input);
    out.screen_line_end();
  } catch (const rlcalc::RunError& error) {
    status = error_report(out, error, state.place);
  } catch (const console::BreakRequested&) {
    status = break_report(out);
  } catch (const console::TerminationRequested& end) {
    status = 128 + end.signal;
  }
  display.hand_back();
  return status;
}

}  // namespace frame
