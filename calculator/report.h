#pragma once
// The printed report of one calculation: 31 lines on the printer channel.

#include "calculator/state.h"
#include "console/output.h"

namespace calculator {

void print_report(State& state, console::Output& out);

}  // namespace calculator
