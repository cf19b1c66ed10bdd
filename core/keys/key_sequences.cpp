/*
 * Searches kKeySequences both ways, from received bytes to a key and from a key back to bytes
 * carrying a modifier, while editor_key separately turns key and modifier into the editor's
 * meaning.
 */
#include "core/keys/key_sequences.h"

namespace core {

std::optional<SequenceKey> sequence_key(std::string_view bytes) {
  // The whole string must match, so a bare prefix such as ESC [ gives nullopt.
  for (const KeySequence& sequence : kKeySequences)
    if (sequence.bytes == bytes) return sequence.key;
  return std::nullopt;
}

ExtendedKey editor_key(SequenceKey key, int modifier) {
  using enum ExtendedKey;
  if (modifier == kXtermUnmodified || modifier == kXtermShift) {
    switch (key) {
      case SequenceKey::kUp:
        return kUp;
      case SequenceKey::kDown:
        return kDown;
      case SequenceKey::kRight:
        return kRight;
      case SequenceKey::kLeft:
        return kLeft;
      case SequenceKey::kHome:
        return kHome;
      case SequenceKey::kEnd:
        return kEnd;
      case SequenceKey::kIns:
        return kIns;
      case SequenceKey::kDel:
        return kDel;
      // PgUp and PgDn end here; only Ctrl gives PgDn a meaning.
      default:
        return kOther;
    }
  }
  if (modifier == kXtermCtrl || modifier == kXtermCtrl + 1) {  // Ctrl-Shift as Ctrl
    switch (key) {
      case SequenceKey::kRight:
        return kCtrlRight;
      case SequenceKey::kLeft:
        return kCtrlLeft;
      case SequenceKey::kHome:
        return kCtrlHome;
      case SequenceKey::kEnd:
        return kCtrlEnd;
      case SequenceKey::kPgDn:
        return kCtrlPgDn;
      default:
        return kOther;
    }
  }
  // Alt combinations arrive here, as does the 0 of an empty modifier parameter.
  return kOther;
}

std::string modified_sequence(SequenceKey key, int modifier) {
  for (const KeySequence& sequence : kKeySequences) {
    // The first row wins, so table order keeps the ESC O forms out.
    if (sequence.key != key) continue;
    // ESC [ final, or ESC [ number ~.
    const std::string_view bytes = sequence.bytes;
    // With modifier 5, kUp has no number and becomes ESC [ 1;5A, while kDel keeps its 3 as ESC [
    // 3;5~.
    const std::string_view number =
        bytes.size() == 3 ? std::string_view("1") : bytes.substr(2, bytes.size() - 3);
    return std::string(bytes.substr(0, 2)) + std::string(number) + ";" + std::to_string(modifier) +
           bytes.back();
  }
  return {};
}

}  // namespace core
