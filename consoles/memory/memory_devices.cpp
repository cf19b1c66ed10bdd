/*
 * Printed bytes are collected and open a job, which end_job() or close() counts once.
 */
#include "consoles/memory/memory_devices.h"

#include <utility>

namespace consoles::memory {

uint8_t MemoryPrinter::send(uint8_t byte) {
  const std::size_t index = bytes_.size();
  bytes_.push_back(static_cast<char>(byte));
  job_open_ = true;
  const auto scripted = statuses_.find(index);
  return scripted == statuses_.end() ? 0 : scripted->second;
}

// With no byte sent since the last call, returns 0 whatever job status is set.
uint8_t MemoryPrinter::end_job() {
  if (!std::exchange(job_open_, false)) return 0;
  ++jobs_;
  return job_status_;
}

std::vector<std::string> MemoryPrinter::close() {
  end_job();
  closed_ = true;
  return {};
}

}  // namespace consoles::memory
