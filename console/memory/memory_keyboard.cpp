/*
 * Plays back a queue of scripted keys in order, with an empty entry standing for a break signal
 * and kEndOfInput returned once the queue is used up.
 */
#include "console/memory/memory_keyboard.h"

#include "console/break_flag.h"
#include "console/keys/key_decoder.h"

namespace console {

MemoryKeyboard::MemoryKeyboard(std::vector<Key> keys) : script_(keys.begin(), keys.end()) {}

void MemoryKeyboard::add(Key key) {
  script_.push_back(key);
}

void MemoryKeyboard::add_bytes(std::string_view bytes) {
  // A new decoder each time, so an escape sequence must lie whole within one call.
  KeyDecoder decoder;
  decoder.feed(bytes);
  decoder.finish();
  while (const std::optional<Key> key = decoder.next()) script_.push_back(*key);
}

void MemoryKeyboard::add_break_signal() {
  script_.push_back(std::nullopt);
}

std::optional<Key> MemoryKeyboard::read_key() {
  if (script_.empty()) return kEndOfInput;
  const std::optional<Key> entry = script_.front();
  script_.pop_front();
  if (!entry) post_break();
  return entry;
}

}  // namespace console
