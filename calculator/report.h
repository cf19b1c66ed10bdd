#pragma once
// The printed report of one calculation: 31 lines on the printer channel.

#include "calculator/state.h"
#include "core/output/output.h"

namespace calculator {

void print_report(State& state, core::Output& out);

}  // namespace calculator
