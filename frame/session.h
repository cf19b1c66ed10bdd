#pragma once
// One run of the program on a platform's console and a printer: start-up,
// the dialogue, and whichever end it comes to.

#include "console/console.h"
#include "console/devices.h"
#include "frame/ends.h"

namespace frame {

// Whatever the end, the display is handed back and then the printer closed,
// so that a report cut short is still ended as a job of its own.
Ending run_session(console::Console& console, console::Printer& printer);

}  // namespace frame
