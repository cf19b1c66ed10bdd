#pragma once
// A console as one run of the program sees it: where keys come from, where
// sound goes, how wide the screen is, and what shows the screen model. Each
// folder of consoles/ has one class behind this interface; its entry point builds
// it and hands it to the session with a printer.

#include "core/device/devices.h"
#include "core/screen/screen.h"

namespace core {

class Console {
 public:
  virtual ~Console() = default;

  virtual Keyboard& keyboard() = 0;
  virtual Speaker& speaker() = 0;
  // 80 columns, or 40 where the console had too little room for 80 at start.
  virtual int screen_width() const = 0;
  // Starts showing this screen model; called once, right after start-up made
  // it. The display's hand_back() gives the device back as it was found.
  virtual Display& attach(Screen& screen) = 0;
};

}  // namespace core
