#include "consoles/web/page_keys.h"

#include <array>
#include <utility>

#include "core/device/cp437.h"

namespace consoles::web {
namespace {

// The one code point of `text`, or nullopt when it holds none or several.
std::optional<char32_t> single_code_point(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (text.size() != length) return std::nullopt;
  if (length == 1) return lead;
  char32_t c = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
  return c;
}

// Ctrl with a character: the letters and @ [ \ ] ^ _ give their control
// codes, as on a terminal, where Ctrl-2, Ctrl-6 and Ctrl-minus type NUL, RS
// and US too. Anything else with Ctrl is refused.
core::Key control_key(char32_t c) {
  if (c >= 'a' && c <= 'z') return core::Key::character(static_cast<uint8_t>(c - 'a' + 1));
  if (c >= '@' && c <= '_') return core::Key::character(static_cast<uint8_t>(c & 0x1F));
  if (c == '2' || c == ' ') return core::Key::character(0);
  if (c == '6') return core::Key::character(30);
  if (c == '-') return core::Key::character(31);
  return core::Key::extended_key(core::ExtendedKey::kOther);
}

core::Key character_key(char32_t c, unsigned modifiers) {
  const bool ctrl = modifiers & kCtrl, alt = modifiers & kAlt;
  // Ctrl and Alt together are AltGr on many keyboards: the character counts.
  if (ctrl && !alt) return control_key(c);
  if (alt && !ctrl) return core::Key::extended_key(core::ExtendedKey::kOther);
  if (const auto code = core::cp437_code(c)) return core::Key::character(*code);
  return core::Key::extended_key(core::ExtendedKey::kOther);
}

struct NamedKey {
  std::string_view name;
  core::Key plain;
  core::Key with_ctrl;
};

constexpr core::Key extended(core::ExtendedKey key) {
  return core::Key::extended_key(key);
}
constexpr core::Key character(uint8_t code) {
  return core::Key::character(code);
}

using enum core::ExtendedKey;
constexpr std::array<NamedKey, 15> kNamedKeys = {{
    {"Enter", character(core::kEnter), character(core::kEnter)},
    {"Backspace", character(core::kBackspace), character(core::kDelete)},
    {"Tab", character(core::kTab), extended(kOther)},
    {"Escape", character(core::kEscape), extended(kOther)},
    {"ArrowLeft", extended(kLeft), extended(kCtrlLeft)},
    {"ArrowRight", extended(kRight), extended(kCtrlRight)},
    {"ArrowUp", extended(kUp), extended(kOther)},
    {"ArrowDown", extended(kDown), extended(kOther)},
    {"Home", extended(kHome), extended(kCtrlHome)},
    {"End", extended(kEnd), extended(kCtrlEnd)},
    {"Insert", extended(kIns), extended(kOther)},
    {"Delete", extended(kDel), extended(kOther)},
    {"PageDown", extended(kOther), extended(kCtrlPgDn)},
    {"Pause", character(core::kBreak), character(core::kBreak)},
    {"Cancel", character(core::kBreak), character(core::kBreak)},  // Ctrl-Break on most keyboards
}};

// Keys that act only together with another, or compose a character later.
constexpr std::array<std::string_view, 12> kNoKeys = {
    "Shift",    "Control", "Alt",        "AltGraph", "Meta",    "OS",
    "CapsLock", "NumLock", "ScrollLock", "Dead",     "Process", "Unidentified",
};

}  // namespace

std::optional<core::Key> page_key(std::string_view key, unsigned modifiers) {
  for (const std::string_view none : kNoKeys)
    if (key == none) return std::nullopt;
  if (const auto c = single_code_point(key)) return character_key(*c, modifiers);
  for (const NamedKey& named : kNamedKeys) {
    if (key != named.name) continue;
    if (named.name == "Enter" && (modifiers & kAlt)) return extended(kAltEnter);
    // Shift-Tab is refused, as at a terminal; the page keeps it for its focus.
    if (named.name == "Tab" && (modifiers & kShift)) return extended(kOther);
    if (modifiers & kAlt) return extended(kOther);
    return (modifiers & kCtrl) ? named.with_ctrl : named.plain;
  }
  // F-keys, PgUp, and every other key that types no character.
  return extended(kOther);
}

}  // namespace consoles::web
