#pragma once
// What the Windows printers share: text between UTF-8 and the system's
// UTF-16, the system's words for an error, and what a failed write comes to.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "os/wide_text.h"

namespace printers::windows {

using os::windows::utf8;
using os::windows::wide;

// FormatMessage's words, without the line end and the full stop.
std::string system_message(DWORD error);

// The status bits of a failed write: a full disk is out of paper, anything
// else an I/O error.
uint8_t status_of_write_error(DWORD error);

}  // namespace printers::windows
