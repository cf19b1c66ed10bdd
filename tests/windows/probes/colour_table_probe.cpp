// Sets the CGA colour table on a screen buffer of its own: exit status 0
// when the console takes it, 1 when it refuses it. (Wine's console does not
// give the table back, so it cannot be read back here.)

#include <windows.h>

#include <cstdio>

#include "consoles/windows/colour_table.h"

int main() {
  const HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "no screen buffer: error %lu\n", GetLastError());
    return 2;
  }
  if (!consoles::windows::set_cga_colour_table(buffer)) {
    std::fprintf(stderr, "colour table refused: error %lu\n", GetLastError());
    return 1;
  }
  return 0;
}
