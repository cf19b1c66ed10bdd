#pragma once
// The speaker on a terminal: the real tones on a Linux virtual console, a
// terminal bell for each sound elsewhere, or silence. At most
// kMostQueuedToneMs of sound waits to be played; sounds past it are dropped,
// so that a paste refused key by key does not beep for half a minute.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "core/device/devices.h"

namespace consoles::terminal {

class TerminalSpeaker : public core::Speaker {
 public:
  enum class Kind { kSilent, kBell, kConsoleTones };

  // `fd` is the terminal; for kConsoleTones, a Linux virtual console.
  TerminalSpeaker(Kind kind, int fd);
  ~TerminalSpeaker() override;
  TerminalSpeaker(const TerminalSpeaker&) = delete;
  TerminalSpeaker& operator=(const TerminalSpeaker&) = delete;

  Kind kind() const { return kind_; }
  void sound(core::Sound sound) override;
  // Cuts off any tone and stays silent from now on.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;

  // Whether the sound fits in what may wait to be played; if so, counts it in.
  bool make_room(core::Sound sound);
  void play_tones();

  Kind kind_;
  int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<core::Tone> queue_;
  bool stopping_ = false;
  Clock::time_point backlog_end_;  // when all the sound let through has been played
  std::thread player_;
};

}  // namespace consoles::terminal
