#pragma once
// A console of devices that the caller holds, for tests: the session runs on
// them as on any platform, and the screen it made stays readable.

#include "console/console.h"

namespace console {

class MemoryConsole : public Console {
 public:
  MemoryConsole(Keyboard& keyboard, Speaker& speaker, Display& display, int width = 80)
      : keyboard_(keyboard), speaker_(speaker), display_(display), width_(width) {}

  Keyboard& keyboard() override { return keyboard_; }
  Speaker& speaker() override { return speaker_; }
  int screen_width() const override { return width_; }
  Display& attach(Screen& screen) override {
    screen_ = &screen;
    return display_;
  }
  // The screen model of the run, once it has started; nullptr before.
  const Screen* screen() const { return screen_; }

 private:
  Keyboard& keyboard_;
  Speaker& speaker_;
  Display& display_;
  int width_;
  const Screen* screen_ = nullptr;
};

}  // namespace console
