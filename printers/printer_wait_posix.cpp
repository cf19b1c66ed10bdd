#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "printers/printer_wait.h"

namespace printers {

// A signal that is caught (a break, a request to end) ends the poll at
// once. A terminal in raw mode is the full-screen console's, which reads
// Ctrl-C as a key; in canonical mode (plain mode at a terminal) Ctrl-C is a
// signal, and a line typed ahead is the dialogue's, not to be woken for.
void rest(PrinterClock::time_point deadline, std::span<const Waker> wakers,
          std::chrono::milliseconds step) {
  std::vector<pollfd> fds;
  for (const Waker& waker : wakers)
    if (waker.fd >= 0) fds.push_back({waker.fd, waker.events, 0});
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0 && !(modes.c_lflag & ICANON))
    fds.push_back({STDIN_FILENO, POLLIN, 0});
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PrinterClock::now());
  const auto timeout = std::clamp(left, std::chrono::milliseconds(0), step);
  poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
}

}  // namespace printers
