#pragma once
// One run of the program on a console and a printer: start-up,
// the dialogue, and whichever end it comes to.

#include "core/console/console.h"
#include "core/device/devices.h"
#include "frame/ends.h"

namespace frame {

// Whatever the end, the display is handed back and then the printer closed,
// so that a report cut short is still ended as a job of its own.
Ending run_session(core::Console& console, core::Printer& printer);

}  // namespace frame
