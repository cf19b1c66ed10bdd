#pragma once
// The table mode of the program: circuits from FILE or standard input, the
// rows on standard output, each bad row named on stderr; no screen.

#include "frame/options.h"

namespace frame {

// Runs the table and gives the exit status: 0 when every row was sized, 65
// when a row had an error, 66 when the table could not be opened or read,
// 1 when the rows could not be written.
int run_table_mode(const Options& options);

}  // namespace frame
