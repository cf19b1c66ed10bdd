#pragma once
// The program's environment variables, as UTF-8 on every system: Windows
// keeps them as UTF-16, which its narrow getenv gives in the ANSI code page,
// losing what that cannot spell.

#include <optional>
#include <string>

namespace os {

// The variable's value; nullopt when it is not set.
std::optional<std::string> environment_variable(const char* name);

}  // namespace os
