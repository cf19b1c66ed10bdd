#include "consoles/terminal/speaker.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "consoles/terminal/console_tones.h"

namespace consoles::terminal {

TerminalSpeaker::TerminalSpeaker(Kind kind, int fd) : kind_(kind), fd_(fd) {
  if (kind_ != Kind::kConsoleTones) return;
  // The player thread takes no signals: they belong to the key wait.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    player_ = std::thread([this] { play_tones(); });
  } catch (const std::system_error&) {
    kind_ = Kind::kBell;  // no room for the player: the bell stands in
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TerminalSpeaker::~TerminalSpeaker() {
  stop();
}

void TerminalSpeaker::sound(core::Sound sound) {
  if (kind_ == Kind::kSilent || !make_room(sound)) return;
  if (kind_ == Kind::kBell) {
    (void)!write(fd_, "\a", 1);
    return;
  }
  const std::lock_guard lock(mutex_);
  for (const core::Tone& tone : core::tones_of(sound)) queue_.push_back(tone);
  wake_.notify_one();
}

// A bell is taken to last as long as the sound's tones, which the terminal
// cannot tell.
bool TerminalSpeaker::make_room(core::Sound sound) {
  std::chrono::milliseconds length{0};
  for (const core::Tone& tone : core::tones_of(sound))
    length += std::chrono::milliseconds(tone.milliseconds);
  const Clock::time_point now = Clock::now();
  const Clock::time_point start = std::max(now, backlog_end_);
  if (start + length - now > std::chrono::milliseconds(core::kMostQueuedToneMs)) return false;
  backlog_end_ = start + length;
  return true;
}

void TerminalSpeaker::stop() {
  if (kind_ == Kind::kConsoleTones) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    player_.join();
    silence_tone(fd_);
  }
  kind_ = Kind::kSilent;
}

void TerminalSpeaker::play_tones() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const core::Tone tone = queue_.front();
    queue_.pop_front();
    // The console ends the tone by itself; the wait keeps the next one behind it.
    start_tone(fd_, tone.hertz, tone.milliseconds);
    wake_.wait_for(lock, std::chrono::milliseconds(tone.milliseconds),
                   [this] { return stopping_; });
  }
}

}  // namespace consoles::terminal
