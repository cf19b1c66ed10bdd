#include "core/keys/key_decoder.h"

#include <algorithm>
#include <vector>

#include "core/device/cp437.h"
#include "core/keys/key_sequences.h"

namespace core {
namespace {

constexpr std::size_t kMaxParameterBytes = 16;
// Above every key number and modifier; a longer run of digits stops here.
constexpr int kParameterCap = 10000;

constexpr KeyMatch kNeedMore{};

Key character(uint8_t code) {
  return Key::character(code);
}
Key extended(ExtendedKey key) {
  return Key::extended_key(key);
}

// The application keypad's keys, ESC O final: Enter, and the others the
// characters printed on them.
std::optional<uint8_t> keypad_code(uint8_t final) {
  if (final == 'M') return kEnter;
  if (final == 'X') return '=';
  if (final >= 'j' && final <= 'y') return static_cast<uint8_t>("*+,-./0123456789"[final - 'j']);
  return std::nullopt;
}

// Esc followed by this byte is an Alt key: printable characters and
// Backspace. Alt keys produce no character and are refused.
bool is_alt_key(uint8_t second) {
  return (second >= 0x20 && second < 0x7F) || second == kDelete;
}

bool is_parameter_byte(uint8_t c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate_byte(uint8_t c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_final_byte(uint8_t c) {
  return c >= 0x40 && c <= 0x7E;
}

// Numeric parameters separated by ';', an empty one as 0; nullopt for private
// forms ('?', '<', ':' and the like) that no key sends.
std::optional<std::vector<int>> parameters(std::string_view text) {
  std::vector<int> values(1, 0);
  for (char c : text) {
    if (c == ';') {
      values.push_back(0);
    } else if (c >= '0' && c <= '9') {
      values.back() = std::min(values.back() * 10 + (c - '0'), kParameterCap);
    } else {
      return std::nullopt;
    }
  }
  return values;
}

// The key of ESC [ parameters final, found in the table by its form without
// a modifier: ESC [ number ~, or ESC [ final with a number of 1 or none.
ExtendedKey csi_key(std::string_view parameter_text, uint8_t final) {
  const std::optional<std::vector<int>> p = parameters(parameter_text);
  if (!p || p->size() > 2) return ExtendedKey::kOther;
  const int first = (*p)[0];
  const int modifier = p->size() > 1 ? (*p)[1] : kXtermUnmodified;
  if (final == '~' || final == '^') {
    const std::optional<SequenceKey> key = sequence_key("\033[" + std::to_string(first) + "~");
    if (!key) return ExtendedKey::kOther;
    // rxvt marks Ctrl with '^' in place of '~'.
    if (final == '^') return p->size() == 1 ? editor_key(*key, kXtermCtrl) : ExtendedKey::kOther;
    return editor_key(*key, modifier);
  }
  const std::optional<SequenceKey> key =
      sequence_key(std::string("\033[") + static_cast<char>(final));
  if (!key || first > 1) return ExtendedKey::kOther;
  return editor_key(*key, modifier);
}

// ESC [ parameters intermediates final. Bytes that cannot continue it leave
// the Esc alone, and what follows is read as typed.
KeyMatch decode_csi(std::string_view b, bool at_end) {
  const KeyMatch lone_esc{1, character(kEscape)};
  // The Linux console's F1 to F5: ESC [ [ A to E.
  if (b.size() > 2 && b[2] == '[') {
    if (b.size() == 3) return at_end ? lone_esc : kNeedMore;
    return b[3] >= 'A' && b[3] <= 'E' ? KeyMatch{4, extended(ExtendedKey::kOther)} : lone_esc;
  }
  std::size_t i = 2;
  while (i < b.size() && is_parameter_byte(b[i])) ++i;
  const std::size_t parameter_end = i;
  while (i < b.size() && is_intermediate_byte(b[i])) ++i;
  if (i - 2 > kMaxParameterBytes) return lone_esc;
  if (i == b.size()) return at_end ? lone_esc : kNeedMore;
  const auto final = static_cast<uint8_t>(b[i]);
  if (!is_final_byte(final)) return lone_esc;
  if (parameter_end != i) return {i + 1, extended(ExtendedKey::kOther)};
  return {i + 1, extended(csi_key(b.substr(2, parameter_end - 2), final))};
}

// ESC O, optional parameters, final: the application-mode cursor keys and F1
// to F4. Without a final byte it was Alt-O.
KeyMatch decode_ss3(std::string_view b, bool at_end) {
  const KeyMatch alt_o{2, extended(ExtendedKey::kOther)};
  std::size_t i = 2;
  while (i < b.size() && is_parameter_byte(b[i])) ++i;
  if (i - 2 > kMaxParameterBytes) return alt_o;
  if (i == b.size()) return at_end ? alt_o : kNeedMore;
  const auto final = static_cast<uint8_t>(b[i]);
  if (!is_final_byte(final)) return alt_o;
  if (i == 2) {
    if (const std::optional<uint8_t> code = keypad_code(final)) return {3, character(*code)};
  }
  const std::optional<std::vector<int>> p = parameters(b.substr(2, i - 2));
  const std::optional<SequenceKey> key =
      sequence_key(std::string("\033O") + static_cast<char>(final));
  if (!p || !key) return {i + 1, extended(ExtendedKey::kOther)};
  const int modifier = i > 2 ? p->back() : kXtermUnmodified;
  return {i + 1, extended(editor_key(*key, modifier))};
}

}  // namespace

KeyMatch match_escape(std::string_view b, bool at_end) {
  if (b.size() == 1) return at_end ? KeyMatch{1, character(kEscape)} : kNeedMore;
  const auto second = static_cast<uint8_t>(b[1]);
  if (second == '\r') return {2, extended(ExtendedKey::kAltEnter)};
  if (second == '[') return decode_csi(b, at_end);
  if (second == 'O') return decode_ss3(b, at_end);
  if (is_alt_key(second)) return {2, extended(ExtendedKey::kOther)};
  return {1, character(kEscape)};
}

namespace {

// One UTF-8 character as its code page 437 code, or the stand-in for one the
// screen cannot show. Invalid bytes stand in for one character each: a byte
// that cannot start a character alone, a cut-off character up to the byte
// that breaks it off.
KeyMatch decode_utf8(std::string_view b, bool at_end) {
  const Key stand_in = character(kStandIn);
  const KeyMatch invalid1{1, stand_in};
  const auto lead = static_cast<uint8_t>(b[0]);
  std::size_t length;
  char32_t value;
  uint8_t second_low = 0x80;
  uint8_t second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;   // overlong
    if (lead == 0xED) second_high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;   // overlong
    if (lead == 0xF4) second_high = 0x8F;  // beyond U+10FFFF
  } else {
    return invalid1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k == b.size()) return at_end ? KeyMatch{k, stand_in} : kNeedMore;
    const auto c = static_cast<uint8_t>(b[k]);
    const uint8_t low = k == 1 ? second_low : 0x80;
    const uint8_t high = k == 1 ? second_high : 0xBF;
    if (c < low || c > high) return {k, stand_in};
    value = (value << 6) | (c & 0x3F);
  }
  const std::optional<uint8_t> code = cp437_code(value);
  return {length, code ? character(*code) : stand_in};
}

KeyMatch decode_byte(uint8_t c) {
  switch (c) {
    case 0:
      return {1, extended(ExtendedKey::kOther)};  // Ctrl-@ has no character
    case '\n':
    case '\r':
      return {1, character(kEnter)};
    case kDelete:
      return {1, character(kBackspace)};  // the Backspace key sends DEL
    default:
      return {1, character(c)};
  }
}

KeyMatch decode_one(std::string_view b, bool at_end) {
  const auto c = static_cast<uint8_t>(b[0]);
  if (c == kEscape) return match_escape(b, at_end);
  if (c >= 0x80) return decode_utf8(b, at_end);
  return decode_byte(c);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  pending_ += bytes;
  decode(false);
}

void KeyDecoder::finish() {
  decode(true);
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::decode(bool at_end) {
  std::size_t start = 0;
  while (start < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(start);
    if (after_cr_ && rest[0] == '\n') {
      after_cr_ = false;
      ++start;
      continue;
    }
    const KeyMatch match = decode_one(rest, at_end);
    if (match.length == 0) break;
    after_cr_ = rest[0] == '\r';
    keys_.push_back(match.key);
    start += match.length;
  }
  pending_.erase(0, start);
}

}  // namespace core
