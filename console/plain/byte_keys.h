#pragma once
// Turns the bytes typed on a plain input stream into keys: the escape
// sequences of console/key_sequences for the cursor and editing keys, with
// xterm's modifiers, UTF-8 text as code page 437 codes, and control bytes as
// their codes. LF, CR and CR LF are each one Enter.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/devices.h"

namespace console {

class KeyDecoder {
 public:
  // Keys come out as soon as their last byte is in; a CR gives Enter at once.
  void feed(uint8_t byte);
  // The end of input: an unfinished sequence is decoded as far as it goes, so
  // a lone Esc still reads as code 27.
  void finish();
  std::optional<Key> next();

 private:
  void decode(bool at_end);

  std::string pending_;
  std::deque<Key> keys_;
  bool after_cr_ = false;
};

}  // namespace console
