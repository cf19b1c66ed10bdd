#pragma once
// The PC speaker's tones through Beep, played by a thread of their own so
// that the program never waits for a tone.

#include <windows.h>

#include <deque>

#include "core/device/devices.h"

namespace consoles::windows {

class BeepSpeaker : public core::Speaker {
 public:
  BeepSpeaker();
  ~BeepSpeaker() override;  // stops
  BeepSpeaker(const BeepSpeaker&) = delete;
  BeepSpeaker& operator=(const BeepSpeaker&) = delete;

  // Tones past core::kMostQueuedToneMs of waiting sound are dropped.
  void sound(core::Sound sound) override;
  // Drops what is queued and waits for the tone being played.
  void stop();

 private:
  static DWORD WINAPI play(void* speaker);

  CRITICAL_SECTION lock_;
  CONDITION_VARIABLE wake_;
  std::deque<core::Tone> queue_;
  int queued_ms_ = 0;
  bool stopping_ = false;
  HANDLE player_ = nullptr;
};

}  // namespace consoles::windows
