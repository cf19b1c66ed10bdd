#include "console/terminal/curses_keys.h"

#include <curses.h>

#include "console/cp437.h"
#include "console/plain/byte_keys.h"

namespace console::terminal {
namespace {

constexpr uint8_t kEsc = 27;

std::optional<Key> function_key(int code, const CtrlKeyCodes& ctrl) {
  using enum ExtendedKey;
  switch (code) {
    case KEY_BACKSPACE:
      return Key::character(8);
    case KEY_ENTER:
      return Key::character(13);
    case KEY_LEFT:
    case KEY_SLEFT:
      return Key::extended_key(kLeft);
    case KEY_RIGHT:
    case KEY_SRIGHT:
      return Key::extended_key(kRight);
    case KEY_UP:
      return Key::extended_key(kUp);
    case KEY_DOWN:
      return Key::extended_key(kDown);
    case KEY_HOME:
    case KEY_SHOME:
    case KEY_FIND:
      return Key::extended_key(kHome);
    case KEY_END:
    case KEY_SEND:
    case KEY_SELECT:
      return Key::extended_key(kEnd);
    case KEY_IC:
    case KEY_SIC:
      return Key::extended_key(kIns);
    case KEY_DC:
    case KEY_SDC:
      return Key::extended_key(kDel);
    case KEY_RESIZE:
      return std::nullopt;
  }
  const std::pair<int, ExtendedKey> ctrl_keys[] = {{ctrl.left, kCtrlLeft},
                                                   {ctrl.right, kCtrlRight},
                                                   {ctrl.home, kCtrlHome},
                                                   {ctrl.end, kCtrlEnd},
                                                   {ctrl.page_down, kCtrlPgDn}};
  for (const auto& [ctrl_code, key] : ctrl_keys)
    if (ctrl_code != 0 && code == ctrl_code) return Key::extended_key(key);
  return Key::extended_key(kOther);
}

// Parameter and intermediate bytes of a control sequence.
bool inside_sequence(wint_t c) {
  return c >= 0x20 && c <= 0x3F;
}
bool is_final(wint_t c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

std::optional<Key> key_for(CursesInput input, const CtrlKeyCodes& ctrl) {
  if (input.key_code) return function_key(static_cast<int>(input.value), ctrl);
  if (input.value == 127) return Key::character(8);
  if (input.value < 128) return Key::character(static_cast<uint8_t>(input.value));
  if (const auto code = cp437_code(static_cast<char32_t>(input.value)))
    return Key::character(*code);
  return Key::extended_key(ExtendedKey::kOther);
}

EscapeKey escape_key(const std::function<std::optional<CursesInput>()>& next) {
  const Key other = Key::extended_key(ExtendedKey::kOther);
  const std::optional<CursesInput> second = next();
  if (!second || second->key_code) return {Key::character(kEsc), second};
  const wint_t c = second->value;
  if (c == '\r') return {Key::extended_key(ExtendedKey::kAltEnter), std::nullopt};
  if (c == '[' || c == 'O') {
    std::optional<CursesInput> rest = next();
    if (c == '[')
      while (rest && !rest->key_code && inside_sequence(rest->value)) rest = next();
    if (rest && (rest->key_code || !is_final(rest->value))) return {other, rest};
    if (c == 'O' && rest) {
      if (const auto code = keypad_code(static_cast<uint8_t>(rest->value)))
        return {Key::character(*code), std::nullopt};
    }
    return {other, std::nullopt};
  }
  if (c < 0x80 && is_alt_key(static_cast<uint8_t>(c))) return {other, std::nullopt};
  return {Key::character(kEsc), second};
}

}  // namespace console::terminal
