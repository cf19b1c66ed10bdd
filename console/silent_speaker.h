#pragma once
// The speaker of a platform that makes no sound.

#include "console/devices.h"

namespace console {

class SilentSpeaker : public Speaker {
 public:
  void sound(Sound) override {}
};

}  // namespace console
