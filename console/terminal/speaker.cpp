/*
 * Plays a sound as a bell character or as tones queued for a player thread, so that the caller
 * does not wait for them to end. mutex_ guards queue_ and stopping_, and wake_ announces a change
 * to either. stop() ends the thread and makes the speaker silent, so the destructor may call it
 * again without a second join.
 */
#include "console/terminal/speaker.h"

#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>

namespace console::terminal {
namespace {

// Divided by the pitch to give the tone's period in timer ticks: 440 Hz gives 2711. The period
// shares one ioctl argument with the duration and has its low 16 bits, so the pitch must be at
// least 19 Hz.
constexpr long kTimerHertz = 1193180;

}  // namespace

TerminalSpeaker::TerminalSpeaker(Kind kind, int fd) : kind_(kind), fd_(fd) {
  if (kind_ != Kind::kConsoleTones) return;
  // The player thread takes no signals: they belong to the key wait.
  sigset_t all, old;
  sigfillset(&all);
  // A new thread inherits its creator's mask, hence blocking before the start and restoring after
  // it.
  pthread_sigmask(SIG_SETMASK, &all, &old);
  player_ = std::thread([this] { play_tones(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

TerminalSpeaker::~TerminalSpeaker() {
  stop();
}

void TerminalSpeaker::sound(Sound sound) {
  switch (kind_) {
    case Kind::kSilent:
      return;
    case Kind::kBell:
      (void)!write(fd_, "\a", 1);
      return;
    case Kind::kConsoleTones: {
      const std::lock_guard lock(mutex_);
      for (const Tone& tone : tones_of(sound)) queue_.push_back(tone);
      wake_.notify_one();
    }
  }
}

void TerminalSpeaker::stop() {
  if (kind_ == Kind::kConsoleTones) {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    // The lock is released by now; the player needs it to wake up and see stopping_.
    player_.join();
    // Silences a tone still sounding, after the join so that the player cannot start another.
    ioctl(fd_, KDMKTONE, 0);
  }
  kind_ = Kind::kSilent;
}

void TerminalSpeaker::play_tones() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Tested before the queue is used, so tones still waiting are dropped.
    if (stopping_) return;
    const Tone tone = queue_.front();
    queue_.pop_front();
    // The console ends the tone by itself; the wait keeps the next one behind it.
    ioctl(fd_, KDMKTONE, tone.milliseconds << 16 | kTimerHertz / tone.hertz);
    // The wait releases the lock, so sound() can add tones meanwhile; they do not shorten this
    // one, only stopping_ does.
    wake_.wait_for(lock, std::chrono::milliseconds(tone.milliseconds),
                   [this] { return stopping_; });
  }
}

}  // namespace console::terminal
