#include "consoles/terminal/speaker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace consoles::terminal {
namespace {

// A burst of sounds, a long paste refused key by key, rings at most what
// fits in the longest wait for sound; the rest is dropped. The burst takes
// far less than one sound's length, so no room comes free during it.
TEST(TerminalSpeaker, ABurstRingsAtMostTheSoundThatMayWait) {
  struct Case {
    core::Sound sound;
    int length_ms;
  };
  for (const Case& c : {Case{core::Sound::kRefusal, 110}, Case{core::Sound::kBell, 220}}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    {
      TerminalSpeaker speaker(TerminalSpeaker::Kind::kBell, fds[1]);
      for (int i = 0; i < 500; ++i) speaker.sound(c.sound);
    }
    close(fds[1]);
    std::string rung(1000, '\0');
    rung.resize(static_cast<std::size_t>(std::max<ssize_t>(read(fds[0], rung.data(), 1000), 0)));
    close(fds[0]);
    EXPECT_EQ(rung, std::string(core::kMostQueuedToneMs / c.length_ms, '\a'))
        << c.length_ms << " ms sounds";
  }
}

}  // namespace
}  // namespace consoles::terminal
