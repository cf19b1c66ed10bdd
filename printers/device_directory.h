#pragma once
// The POSIX device directory, whose names are devices: a path whose name is
// missing there has no device behind it, and is not made a file of
// (file_printer_posix.cpp). POSIX's alone: Windows names its devices by
// their names (spooler_target.h).

#include <string>

namespace printers {

// /dev, unless a test stands a folder of its own in.
void set_device_directory(std::string directory);

// True when the path names nothing yet, and the name it comes to through
// its symbolic links would be made in the device directory itself, however
// the path spells it ("//dev/lp9", "/./dev/lp9", "lp9" from inside /dev).
bool names_a_missing_device(const std::string& path);

}  // namespace printers
