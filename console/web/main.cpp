// rlcalc in a web page: one run after another on the page's devices, each
// started by the page's Run again after the last one ended.

#include <memory>

#include "console/web/page_devices.h"
#include "frame/session.h"

int main() {
  while (true) {
    console::web::PageKeyboard keyboard;
    console::web::PageSpeaker speaker;
    console::web::PagePrinter printer;
    std::unique_ptr<console::web::PageDisplay> display;
    frame::Devices devices{keyboard, speaker, printer, console::web::page_columns(),
                           [&](console::Screen& screen) -> console::Display& {
                             display = std::make_unique<console::web::PageDisplay>(screen);
                             return *display;
                           }};
    const int status = frame::run_session(devices);
    printer.end_job();  // a report cut short by the end is offered too
    using console::web::End;
    console::web::end_run(status == 0                   ? End::kOrderly
                          : status == frame::kExitBreak ? End::kBreak
                                                        : End::kError,
                          status);
  }
}
