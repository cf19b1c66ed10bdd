#pragma once
// The speaker of a console that makes no sound.

#include "core/device/devices.h"

namespace core {

class SilentSpeaker : public Speaker {
 public:
  void sound(Sound) override {}
};

}  // namespace core
