#pragma once
// The speaker on a terminal: the real tones on a Linux virtual console, a
// terminal bell for each sound elsewhere, or silence.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "console/devices.h"

namespace console::terminal {

class TerminalSpeaker : public Speaker {
 public:
  enum class Kind { kSilent, kBell, kConsoleTones };

  // `fd` is the terminal; for kConsoleTones, a Linux virtual console.
  TerminalSpeaker(Kind kind, int fd);
  ~TerminalSpeaker() override;
  TerminalSpeaker(const TerminalSpeaker&) = delete;
  TerminalSpeaker& operator=(const TerminalSpeaker&) = delete;

  Kind kind() const { return kind_; }
  void sound(Sound sound) override;
  // Cuts off any tone and stays silent from now on.
  void stop();

 private:
  void play_tones();

  Kind kind_;
  int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Tone> queue_;
  bool stopping_ = false;
  std::thread player_;
};

}  // namespace console::terminal
