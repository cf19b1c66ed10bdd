// rlcalc in a web page: one run after another on the page's console, each
// started by the page's Run again after the last one ended.

#include "consoles/web/page_devices.h"
#include "frame/session.h"

int main() {
  while (true) {
    consoles::web::PageConsole page;
    consoles::web::PagePrinter printer;
    const frame::Ending ending = frame::run_session(page, printer);
    page.show_end(ending.name(), ending.words(), ending.status());
  }
}
