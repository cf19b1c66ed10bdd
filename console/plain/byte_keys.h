#pragma once
// Turns the bytes typed on a plain input stream into keys: xterm and VT escape
// sequences for the cursor and editing keys, UTF-8 text as code page 437
// codes, and control bytes as their codes. LF, CR and CR LF are each one Enter.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/devices.h"

namespace console {

// The application keypad's keys, ESC O final: Enter is code 13, the others
// the characters printed on them.
std::optional<uint8_t> keypad_code(uint8_t final);

// Esc followed by this byte is an Alt key: printable characters and
// Backspace. Alt keys produce no character and are refused.
inline bool is_alt_key(uint8_t second) {
  return (second >= 0x20 && second < 0x7F) || second == 0x7F;
}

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
