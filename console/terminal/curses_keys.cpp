#include "console/terminal/curses_keys.h"

#include <curses.h>

#include "console/cp437.h"

namespace console::terminal {
namespace {

constexpr uint8_t kEsc = 27;

// The ncurses codes of the named keys, alone and with Shift, and the other
// names terminfo gives the VT220 keys in their places.
struct CursesKey {
  int code;
  NamedKey key;
  int modifier;
};
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, NamedKey::kUp, kUnmodified},       {KEY_DOWN, NamedKey::kDown, kUnmodified},
    {KEY_RIGHT, NamedKey::kRight, kUnmodified}, {KEY_SRIGHT, NamedKey::kRight, kShift},
    {KEY_LEFT, NamedKey::kLeft, kUnmodified},   {KEY_SLEFT, NamedKey::kLeft, kShift},
    {KEY_HOME, NamedKey::kHome, kUnmodified},   {KEY_SHOME, NamedKey::kHome, kShift},
    {KEY_FIND, NamedKey::kHome, kUnmodified},   {KEY_END, NamedKey::kEnd, kUnmodified},
    {KEY_SEND, NamedKey::kEnd, kShift},         {KEY_SELECT, NamedKey::kEnd, kUnmodified},
    {KEY_IC, NamedKey::kIns, kUnmodified},      {KEY_SIC, NamedKey::kIns, kShift},
    {KEY_DC, NamedKey::kDel, kUnmodified},      {KEY_SDC, NamedKey::kDel, kShift},
    {KEY_PPAGE, NamedKey::kPgUp, kUnmodified},  {KEY_NPAGE, NamedKey::kPgDn, kUnmodified},
};

std::optional<Key> function_key(int code, const CtrlKeyCodes& ctrl) {
  if (code == KEY_BACKSPACE) return Key::character(8);
  if (code == KEY_ENTER) return Key::character(13);
  if (code == KEY_RESIZE) return std::nullopt;
  for (const CursesKey& key : kCursesKeys)
    if (key.code == code) return Key::extended_key(editor_key(key.key, key.modifier));
  const std::pair<int, NamedKey> ctrl_keys[] = {{ctrl.left, NamedKey::kLeft},
                                                {ctrl.right, NamedKey::kRight},
                                                {ctrl.home, NamedKey::kHome},
                                                {ctrl.end, NamedKey::kEnd},
                                                {ctrl.page_down, NamedKey::kPgDn}};
  for (const auto& [ctrl_code, key] : ctrl_keys)
    if (ctrl_code != 0 && code == ctrl_code) return Key::extended_key(editor_key(key, kCtrl));
  return Key::extended_key(ExtendedKey::kOther);
}

// Parameter and intermediate bytes of a control sequence.
bool inside_sequence(wint_t c) {
  return c >= 0x20 && c <= 0x3F;
}
bool is_final(wint_t c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

int curses_code(NamedKey key) {
  for (const CursesKey& curses : kCursesKeys)
    if (curses.key == key && curses.modifier == kUnmodified) return curses.code;
  return 0;
}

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
