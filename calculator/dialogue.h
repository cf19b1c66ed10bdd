#pragma once
// The calculator's dialogue: the start screens, the calculation loop with its
// questions, results, printout and repeat question. Returns after the farewell
// line; errors and breaks leave it as exceptions.

#include "calculator/state.h"
#include "console/line_input.h"
#include "console/output.h"

namespace calculator {

void run_dialogue(State& state, console::Output& out, console::LineInput& input);

}  // namespace calculator
