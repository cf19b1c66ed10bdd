#pragma once
// Turns bytes into keys: the escape sequences of key_sequences.h for the
// cursor and editing keys, with xterm's modifiers, UTF-8 text as code page 437
// codes, and control bytes as their codes; LF, CR and CR LF are each one
// Enter. Plain mode reads its whole input through KeyDecoder; the terminal,
// whose keys ncurses has decoded, reads only what follows an Esc, through
// match_escape.
//
// Plain mode's answers are typed ahead of the program (a pipe, a file, a
// terminal's own line editing), where no refusal tone can stop the typing: a
// character the screen cannot show (not in code page 437, or bytes that are
// not UTF-8) becomes kStandIn, so that the answer holding it is asked again
// instead of being read as if the character had not been typed. A NUL byte
// has no character and is a refused key, as Ctrl-@ is.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/device/devices.h"

namespace core {

// What a character the screen cannot show is typed as: the block, which is
// no part of a number, nor Y or N.
inline constexpr uint8_t kStandIn = 0xFE;

// A key read from the front of some bytes, made of the first `length` of
// them; length 0 when the bytes so far could still become a longer key.
struct KeyMatch {
  std::size_t length = 0;
  Key key;
};

// The key at the front of bytes that begin with Esc. `at_end` says that no
// byte follows them; the match is then at least one byte long. A match once
// made stays the same whatever bytes are added. An Esc that begins no key
// stands alone, and the bytes after it are keys of their own.
KeyMatch match_escape(std::string_view bytes, bool at_end);

class KeyDecoder {
 public:
  // Keys come out as soon as their last byte is in; a CR gives Enter at once.
  // The bytes may come in pieces of any size: the keys are the same.
  void feed(std::string_view bytes);
  // The end of input: an unfinished sequence is decoded as far as it goes, so
  // a lone Esc still reads as kEscape.
  void finish();
  std::optional<Key> next();

 private:
  void decode(bool at_end);

  std::string pending_;
  std::deque<Key> keys_;
  bool after_cr_ = false;
};

}  // namespace core
