#pragma once
// The smallest console: devices that the caller holds, in memory (keys from
// a string, the screen kept, the printer's bytes collected). The session runs
// on it as on any other console, and the screen it made stays readable; the
// tests and fuzz targets use it, and it is the place to start a new console.

#include "core/console/console.h"

namespace consoles::memory {

class MemoryConsole : public core::Console {
 public:
  MemoryConsole(core::Keyboard& keyboard, core::Interruption& interruption, core::Speaker& speaker,
                core::Display& display, int width = 80)
      : keyboard_(keyboard),
        interruption_(interruption),
        speaker_(speaker),
        display_(display),
        width_(width) {}

  core::Keyboard& keyboard() override { return keyboard_; }
  core::Interruption& interruption() override { return interruption_; }
  core::Speaker& speaker() override { return speaker_; }
  int screen_width() const override { return width_; }
  core::Display& attach(core::Screen& screen) override {
    screen_ = &screen;
    return display_;
  }
  // The screen model of the run, once it has started; nullptr before.
  const core::Screen* screen() const { return screen_; }

 private:
  core::Keyboard& keyboard_;
  core::Interruption& interruption_;
  core::Speaker& speaker_;
  core::Display& display_;
  int width_;
  const core::Screen* screen_ = nullptr;
};

}  // namespace consoles::memory
