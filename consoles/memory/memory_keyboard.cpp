/*
 * Keys, decoded bytes and break signals join one queue, which read_key() empties from the front.
 */
#include "consoles/memory/memory_keyboard.h"

#include "core/keys/key_decoder.h"

namespace consoles::memory {

MemoryKeyboard::MemoryKeyboard(core::Interruption& interruption, std::vector<core::Key> keys)
    : interruption_(&interruption), script_(keys.begin(), keys.end()) {}

void MemoryKeyboard::add(core::Key key) {
  script_.push_back(key);
}

// Each call decodes alone, so a key's bytes split over two calls are not joined.
void MemoryKeyboard::add_bytes(std::string_view bytes) {
  core::KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.finish();
  while (const std::optional<core::Key> key = decoder.next()) script_.push_back(*key);
}

void MemoryKeyboard::add_break_signal() {
  script_.push_back(std::nullopt);
}

std::optional<core::Key> MemoryKeyboard::read_key() {
  if (script_.empty()) return kEndOfInput;
  const std::optional<core::Key> entry = script_.front();
  script_.pop_front();
  // The break is posted first, so it is already there when the caller gets nullopt.
  if (!entry) interruption_->post_break();
  return entry;
}

}  // namespace consoles::memory
