#pragma once
// The calculator's program-wide variables. They start at zero and empty, and
// live for the whole run; one pass of the calculation loop overwrites them.

#include <cstdint>
#include <string>

#include "arith/single.h"

namespace calculator {

struct State {
  arith::Single tab_column;
  arith::Single pause_counter;
  std::string continue_answer;

  // The four typed values.
  arith::Single voltage;
  arith::Single current;
  arith::Single frequency;
  arith::Single power_factor;

  // The computation's variables, intermediates included.
  arith::Single impedance;
  arith::Single resistance;
  arith::Single difference_of_squares;
  arith::Single reactance;
  arith::Single inductance_henrys;
  arith::Single inductance_millihenrys;
  arith::Single power_watts;

  std::string printout_answer;
  std::string repeat_answer;

  // The calling place of the statement in progress, shown as the location of
  // a fatal error.
  uint16_t place = 0;
};

}  // namespace calculator
