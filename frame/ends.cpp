#include "frame/ends.h"

#include <cstring>

namespace frame {

std::string Ending::diagnostics() const {
  std::string text;
  if (kind == EndKind::kWriteFailure)
    text += "rlcalc: write error: " + std::string(std::strerror(code)) + "\n";
  if (!printer_fault.empty()) text += printer_fault + "\n";
  return text;
}

}  // namespace frame
