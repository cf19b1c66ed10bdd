/*
 * Converts text between UTF-8 and UTF-16 and turns Windows error codes into words or printer
 * status bits. system_message() gets its text as UTF-16 and passes it through utf8().
 */
#include "printers/windows_io.h"

#include "core/device/devices.h"

namespace printers::windows {

std::wstring wide(std::string_view text) {
  // This call only measures. The length is passed explicitly, so the view needs no terminator;
  // empty text measures 0 and gives an empty string.
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string utf8(std::wstring_view text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast and the
  // LocalFree below. On failure text stays null and the number is shown instead.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text != nullptr ? utf8(text) : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message;
}

uint8_t status_of_write_error(DWORD error) {
  // A full disk sets both bits, so a test for the I/O error alone still sees it.
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
    return core::kPrinterOutOfPaper | core::kPrinterIoError;
  return core::kPrinterIoError;
}

}  // namespace printers::windows
