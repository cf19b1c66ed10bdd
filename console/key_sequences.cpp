/*
 * Translates between key byte sequences, named keys and the line editor's key codes, using one
 * sequence table for both directions.
 */
#include "console/key_sequences.h"

namespace console {

std::optional<NamedKey> named_key(std::string_view bytes) {
  for (const KeySequence& sequence : kKeySequences)
    if (sequence.bytes == bytes) return sequence.key;
  return std::nullopt;
}

ExtendedKey editor_key(NamedKey key, int modifier) {
  using enum ExtendedKey;
  if (modifier == kUnmodified || modifier == kShift) {
    switch (key) {
      case NamedKey::kUp:
        return kUp;
      case NamedKey::kDown:
        return kDown;
      case NamedKey::kRight:
        return kRight;
      case NamedKey::kLeft:
        return kLeft;
      case NamedKey::kHome:
        return kHome;
      case NamedKey::kEnd:
        return kEnd;
      case NamedKey::kIns:
        return kIns;
      case NamedKey::kDel:
        return kDel;
      // PgUp and PgDn end here, as the editor uses neither without Ctrl.
      default:
        return kOther;
    }
  }
  if (modifier == kCtrl || modifier == kCtrl + 1) {  // Ctrl-Shift as Ctrl
    switch (key) {
      case NamedKey::kRight:
        return kCtrlRight;
      case NamedKey::kLeft:
        return kCtrlLeft;
      case NamedKey::kHome:
        return kCtrlHome;
      case NamedKey::kEnd:
        return kCtrlEnd;
      case NamedKey::kPgDn:
        return kCtrlPgDn;
      default:
        return kOther;
    }
  }
  // A modifier with Alt in it ends here, such as 3 for Alt or 7 for Ctrl-Alt.
  return kOther;
}

std::string modified_sequence(NamedKey key, int modifier) {
  for (const KeySequence& sequence : kKeySequences) {
    if (sequence.key != key) continue;
    // ESC [ final, or ESC [ number ~.
    const std::string_view bytes = sequence.bytes;
    // A three-byte sequence has no number and gets 1: Up with Ctrl becomes ESC [ 1 ; 5 A.
    // Otherwise the number lies between the bracket and the tilde: Del with Ctrl becomes ESC [ 3 ;
    // 5 ~.
    const std::string_view number =
        bytes.size() == 3 ? std::string_view("1") : bytes.substr(2, bytes.size() - 3);
    return std::string(bytes.substr(0, 2)) + std::string(number) + ";" + std::to_string(modifier) +
           bytes.back();
  }
  return {};
}

std::optional<uint8_t> keypad_code(uint8_t final) {
  if (final == 'M') return 13;
  if (final == 'X') return '=';
  // The 16 letters from j to y index the 16 characters in order: p is 6 past j and gives 0.
  if (final >= 'j' && final <= 'y') return static_cast<uint8_t>("*+,-./0123456789"[final - 'j']);
  return std::nullopt;
}

}  // namespace console
