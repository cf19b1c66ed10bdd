#include <algorithm>
#include <array>
#include <cstdint>

#include "consoles/windows/colour_table.h"
#include "consoles/windows/console_cells.h"

namespace consoles::windows {

bool set_cga_colour_table(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (!GetConsoleScreenBufferInfoEx(buffer, &info)) return false;
  const std::array<uint32_t, 16> table = cga_colour_table();
  std::copy(table.begin(), table.end(), info.ColorTable);
  info.wAttributes = 0x07;
  // Windows' console reads the window back one cell short of what setting
  // it takes; Wine's refuses the widened one.
  ++info.srWindow.Right;
  ++info.srWindow.Bottom;
  if (SetConsoleScreenBufferInfoEx(buffer, &info)) return true;
  --info.srWindow.Right;
  --info.srWindow.Bottom;
  return SetConsoleScreenBufferInfoEx(buffer, &info) != 0;
}

}  // namespace consoles::windows
