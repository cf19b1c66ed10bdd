#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "consoles/plain/plain_console.h"
#include "consoles/windows/windows_console.h"
#include "frame/system.h"
#include "os/ctrl_events.h"

namespace frame::system {

namespace {

constexpr ConsoleEntry kConsoles[] = {
    {"windows", consoles::windows::open_console},
    {"plain", consoles::plain::open_console},
};

}  // namespace

std::span<const ConsoleEntry> consoles() {
  return kConsoles;
}

// The C library gives a pipe whose reader has closed it as EINVAL; the
// system's own error (Wine's: not connected) says what happened.
void settle(Ending& ending) {
  if (ending.kind == EndKind::kWriteFailure &&
      (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE ||
       _doserrno == ERROR_PIPE_NOT_CONNECTED))
    ending.code = EPIPE;
}

// The handler of the console's closing holds the system back until now.
void done() {
  os::windows::program_done();
}

}  // namespace frame::system
