#include <poll.h>

#include <algorithm>
#include <vector>

#include "printers/printer_wait.h"

namespace printers {

// A signal that is caught (a break, a request to end) ends the poll at
// once, and so does a key where the console reads Ctrl-C as a key.
void rest(const core::Interruption& interruption, PrinterClock::time_point deadline,
          std::span<const Waker> wakers, std::chrono::milliseconds step) {
  std::vector<pollfd> fds;
  for (const Waker& waker : wakers)
    if (waker.fd >= 0) fds.push_back({waker.fd, waker.events, 0});
  if (const int keys = interruption.key_descriptor(); keys >= 0) fds.push_back({keys, POLLIN, 0});
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PrinterClock::now());
  const auto timeout = std::clamp(left, std::chrono::milliseconds(0), step);
  poll(fds.data(), fds.size(), static_cast<int>(timeout.count()));
}

}  // namespace printers
