#pragma once
// One run of the program on a given set of devices: start-up, the dialogue,
// and whichever of the three ends it comes to.

#include <functional>

#include "console/devices.h"
#include "console/screen.h"

namespace frame {

inline constexpr int kExitBreak = 130;

struct Devices {
  console::Keyboard& keyboard;
  console::Speaker& speaker;
  console::Printer& printer;
  int screen_width;
  // Starts showing the screen model; called once, right after start-up made it.
  std::function<console::Display&(console::Screen&)> attach_display;
};

// Returns the exit status: 0 after the orderly end, the error's code after an
// error report, 130 after a break, 128 + the signal's number after a
// termination request.
int run_session(Devices& devices);

}  // namespace frame
