#pragma once
// What the program does its own way on each system that runs it from a
// command line, one file a system (system_posix.cpp, system_windows.cpp).

#include <span>
#include <string_view>

#include "core/console/console.h"
#include "frame/ends.h"

namespace frame::system {

struct ConsoleEntry {
  std::string_view name;  // "plain" is plain mode
  core::ConsoleOpener open;
};

// The system's consoles by name, in the order they are tried for a run: the
// first whose opener gives a console runs it. The last takes any standard
// streams.
std::span<const ConsoleEntry> consoles();

// The run's end as the system knows it, once the printer is gone.
void settle(Ending& ending);

// Everything is handed back and said; the program is about to exit.
void done();

}  // namespace frame::system
