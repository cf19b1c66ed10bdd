#pragma once
// The calculator's dialogue: the start screens, the calculation loop with its
// questions, results, printout and repeat question. Returns after the farewell
// line; errors and breaks leave it as exceptions.

#include "calculator/state.h"
#include "core/input/line_input.h"
#include "core/output/output.h"

namespace calculator {

void run_dialogue(State& state, core::Output& out, core::LineInput& input);

}  // namespace calculator
