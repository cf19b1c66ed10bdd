#pragma once
// The whole program on a system that starts it from a command line: the
// command line read, the mode it asks for run, and its end reported. Each
// system's `main` prepares the system and hands over here.

#include "frame/options.h"

namespace frame {

// The arguments are UTF-8; returns the exit status.
int run_program(int argc, const char* const* argv, const SystemHelp& help);

}  // namespace frame
