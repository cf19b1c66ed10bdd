/*
 * Lists the consoles a POSIX run tries, the terminal before plain mode as the fallback, and gives
 * both end-of-run hooks empty bodies.
 */
#include "consoles/plain/plain_console.h"
#include "consoles/terminal/terminal.h"
#include "frame/system.h"

namespace frame::system {

namespace {

constexpr ConsoleEntry kConsoles[] = {
    {"terminal", consoles::terminal::open_console},
    {"plain", consoles::plain::open_console},
};

}  // namespace

std::span<const ConsoleEntry> consoles() {
  return kConsoles;
}

void settle(Ending&) {}

void done() {}

}  // namespace frame::system
