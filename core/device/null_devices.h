#pragma once
// Devices that do nothing: the parts a console without that device uses, and
// the parts a new console starts from before its own devices are written.

#include <optional>

#include "core/device/devices.h"

namespace core {

// A speaker that makes no sound.
class SilentSpeaker : public Speaker {
 public:
  void sound(Sound) override {}
};

// A keyboard with no keys: its input has ended, which reads as a break.
class NullKeyboard : public Keyboard {
 public:
  std::optional<Key> read_key() override { return kEndOfInput; }
};

// A display that shows nothing.
class NullDisplay : public Display {
 public:
  void refresh() override {}
  void hand_back() override {}
};

}  // namespace core
