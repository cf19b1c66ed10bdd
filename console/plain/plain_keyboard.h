#pragma once
// The keyboard of plain mode: the bytes of standard input, read without any
// buffering of their own and decoded into keys. The end of input reads as
// Ctrl-C.

#include <optional>

#include "console/devices.h"
#include "console/plain/byte_keys.h"

namespace console {

class PlainKeyboard : public Keyboard {
 public:
  // Returns nullopt when a break is pending or a signal cut the wait short.
  std::optional<Key> read_key() override;

 private:
  bool wait_for_input();

  KeyDecoder decoder_;
  bool at_end_ = false;
};

}  // namespace console
