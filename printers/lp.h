#pragma once
// The POSIX print spooler, as the default printer looks for it: its lp
// command, and whether it has a default destination to print to. POSIX's
// alone (lp.cpp).

namespace printers {

// True when PATH holds an executable lp.
bool lp_on_path();

// False when the spooler says it has no default destination (`lpstat -d`),
// as a machine with the spooler's client and no printer set up does: lp
// would refuse every report. True when it names one, or cannot be asked.
bool spooler_has_default_destination();

}  // namespace printers
