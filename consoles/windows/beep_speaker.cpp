/*
 * Plays queued tones on one background thread, so that sound() holds up its caller no longer than
 * the lock does. The lock guards the queue, its running time and the stop flag; the condition
 * variable wakes the thread for new tones or for the end. Once stop() has run, no further tone is
 * played.
 */
#include "consoles/windows/beep_speaker.h"

namespace consoles::windows {

BeepSpeaker::BeepSpeaker() {
  InitializeCriticalSection(&lock_);
  InitializeConditionVariable(&wake_);
  player_ = CreateThread(nullptr, 0, play, this, 0, nullptr);
}

BeepSpeaker::~BeepSpeaker() {
  stop();
  DeleteCriticalSection(&lock_);
}

void BeepSpeaker::sound(core::Sound sound) {
  EnterCriticalSection(&lock_);
  for (const core::Tone& tone : core::tones_of(sound)) {
    // The first tone past the limit ends the loop, so a sound loses its tail, not its middle.
    if (queued_ms_ + tone.milliseconds > core::kMostQueuedToneMs) break;
    queue_.push_back(tone);
    queued_ms_ += tone.milliseconds;
  }
  LeaveCriticalSection(&lock_);
  WakeConditionVariable(&wake_);
}

void BeepSpeaker::stop() {
  if (player_ == nullptr) return;
  EnterCriticalSection(&lock_);
  stopping_ = true;
  queue_.clear();
  LeaveCriticalSection(&lock_);
  WakeConditionVariable(&wake_);
  WaitForSingleObject(player_, INFINITE);
  CloseHandle(player_);
  player_ = nullptr;
}

DWORD WINAPI BeepSpeaker::play(void* argument) {
  auto& speaker = *static_cast<BeepSpeaker*>(argument);
  EnterCriticalSection(&speaker.lock_);
  while (true) {
    while (speaker.queue_.empty() && !speaker.stopping_)
      SleepConditionVariableCS(&speaker.wake_, &speaker.lock_, INFINITE);
    if (speaker.stopping_) break;
    const core::Tone tone = speaker.queue_.front();
    speaker.queue_.pop_front();
    // Beep blocks until the tone ends, so the lock is released meanwhile; the tone's time counts
    // in queued_ms_ until then.
    LeaveCriticalSection(&speaker.lock_);
    Beep(static_cast<DWORD>(tone.hertz), static_cast<DWORD>(tone.milliseconds));
    EnterCriticalSection(&speaker.lock_);
    speaker.queued_ms_ -= tone.milliseconds;
  }
  LeaveCriticalSection(&speaker.lock_);
  return 0;
}

}  // namespace consoles::windows
