#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "os/environment.h"
#include "printers/printers.h"

namespace printers {

std::optional<PrinterTarget> own_printer() {
  if (!lp_on_path()) return std::nullopt;
  return PrinterTarget{PrinterTarget::Kind::kCommand, "lp"};
}

std::unique_ptr<core::Printer> system_printer(const PrinterTarget&) {
  return nullptr;
}

std::string named_at_end(const PrinterTarget& target) {
  return target.named_at_end ? target.name : std::string();
}

bool lp_on_path() {
  const std::string path =
      os::environment_variable("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::string_view dirs = path;
  for (;;) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/lp";
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace printers
