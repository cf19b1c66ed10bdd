/*
 * Records each byte sent and answers with the status scripted for its position, or zero where
 * there is none.
 */
#include "console/memory/memory_devices.h"

namespace console {

uint8_t MemoryPrinter::send(uint8_t byte) {
  const std::size_t index = bytes_.size();
  bytes_.push_back(static_cast<char>(byte));
  const auto scripted = statuses_.find(index);
  return scripted == statuses_.end() ? 0 : scripted->second;
}

}  // namespace console
