#pragma once
// Text between the program's UTF-8 and the UTF-16 of Windows' wide calls.

#include <string>
#include <string_view>

namespace os::windows {

std::wstring wide(std::string_view text);
std::string utf8(std::wstring_view text);

}  // namespace os::windows
