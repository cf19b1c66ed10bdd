// What the console window of the running rlcalc.exe shows, read through the
// console itself: its size in cells, each row of the window as UTF-8 text
// (with the spaces at its end), and with --colours each row's character
// attributes, two hexadecimal digits a cell. Its status is 1 when there is
// no such window.

#include <windows.h>
// tlhelp32.h needs windows.h first.
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/wide_text.h"

namespace {

DWORD rlcalc_process() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  DWORD found = 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, L"rlcalc.exe") == 0) found = entry.th32ProcessID;
  CloseHandle(snapshot);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const bool colours = argc > 1 && std::strcmp(argv[1], "--colours") == 0;
  const DWORD process = rlcalc_process();
  FreeConsole();
  if (process == 0 || !AttachConsole(process)) {
    std::fputs("no rlcalc.exe console\n", stderr);
    return 1;
  }
  // The active screen buffer, whichever it is.
  const HANDLE output =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return 1;
  SMALL_RECT area = info.srWindow;
  const int columns = area.Right - area.Left + 1;
  const int rows = area.Bottom - area.Top + 1;
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns * rows));
  if (!ReadConsoleOutputW(output, cells.data(),
                          COORD{static_cast<SHORT>(columns), static_cast<SHORT>(rows)}, COORD{0, 0},
                          &area))
    return 1;
  std::printf("%d %d\n", columns, rows);
  for (int y = 0; y < rows; ++y) {
    std::wstring text;
    for (int x = 0; x < columns; ++x)
      text += cells[static_cast<std::size_t>(y * columns + x)].Char.UnicodeChar;
    std::printf("%s\n", os::windows::utf8(text).c_str());
  }
  if (colours)
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x)
        std::printf("%02X", cells[static_cast<std::size_t>(y * columns + x)].Attributes & 0xFF);
      std::printf("\n");
    }
  return 0;
}
