#include <linux/kd.h>
#include <sys/ioctl.h>

#include "consoles/terminal/console_tones.h"

namespace consoles::terminal {
namespace {

// The clock the console's tone counter divides.
constexpr long kTimerHertz = 1193180;

}  // namespace

bool is_virtual_console(int fd) {
  int mode;
  return ioctl(fd, KDGETMODE, &mode) == 0;
}

// The tone ioctl wants the console to be ours; silencing it tells whether it is.
bool can_play_tones(int fd) {
  return is_virtual_console(fd) && ioctl(fd, KDMKTONE, 0) == 0;
}

void start_tone(int fd, int hertz, int milliseconds) {
  ioctl(fd, KDMKTONE, static_cast<long>(milliseconds) << 16 | kTimerHertz / hertz);
}

void silence_tone(int fd) {
  ioctl(fd, KDMKTONE, 0);
}

}  // namespace consoles::terminal
