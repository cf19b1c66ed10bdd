/*
 * Builds the list of ending signals once, on first use, and reads a signal's current disposition
 * from the system.
 */
#include <vector>

#include "os/ending_signals.h"

namespace os::posix {

std::span<const int> ending_signals() {
  static const std::vector<int> signals = [] {
    std::vector<int> list = {SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2,
                             SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU};
#ifdef SIGPOLL
    list.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
    list.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
    list.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
    // These bounds may be known only at run time, hence a list filled on the first call.
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) list.push_back(sig);
#endif
    return list;
  }();
  return signals;
}

// Only adds, so the caller initialises the set first.
void add_ending_signals(sigset_t& set) {
  for (int sig : ending_signals()) sigaddset(&set, sig);
}

// With a null new action, sigaction only reads the current one, so ask before installing a handler
// for the signal.
bool ignored_at_start(int signal) {
  struct sigaction current;
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace os::posix
