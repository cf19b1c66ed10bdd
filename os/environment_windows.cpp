#include <windows.h>

#include "os/environment.h"
#include "os/wide_text.h"

namespace os {

std::optional<std::string> environment_variable(const char* name) {
  const std::wstring wide_name = windows::wide(name);
  std::wstring value;
  // The size asked for counts the terminating NUL; the length read does not.
  // A value that grew in between is asked for again.
  for (DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0); size != 0;) {
    value.resize(size);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    if (length < size) {
      value.resize(length);
      return windows::utf8(value);
    }
    size = length;
  }
  return std::nullopt;
}

}  // namespace os
