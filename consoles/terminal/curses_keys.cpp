/*
 * Translates ncurses input into the line editor's keys. A single input goes through key_for, which
 * looks key codes up in a table and turns characters into code page 437. An Esc goes through
 * escape_key instead, which gathers bytes until the escape grammar settles on a key. curses_code
 * reads the same table backwards, so a change to an entry can affect both directions.
 */
#include "consoles/terminal/curses_keys.h"

#include <curses.h>

#include <string>

#include "core/device/cp437.h"
#include "core/keys/key_decoder.h"

namespace consoles::terminal {
namespace {

// The ncurses codes of the named keys, alone and with Shift, and the other
// names terminfo gives the VT220 keys in their places.
struct CursesKey {
  int code;
  core::SequenceKey key;
  int modifier;
};
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, core::SequenceKey::kUp, core::kXtermUnmodified},
    {KEY_DOWN, core::SequenceKey::kDown, core::kXtermUnmodified},
    {KEY_RIGHT, core::SequenceKey::kRight, core::kXtermUnmodified},
    {KEY_SRIGHT, core::SequenceKey::kRight, core::kXtermShift},
    {KEY_LEFT, core::SequenceKey::kLeft, core::kXtermUnmodified},
    {KEY_SLEFT, core::SequenceKey::kLeft, core::kXtermShift},
    {KEY_HOME, core::SequenceKey::kHome, core::kXtermUnmodified},
    {KEY_SHOME, core::SequenceKey::kHome, core::kXtermShift},
    {KEY_FIND, core::SequenceKey::kHome, core::kXtermUnmodified},
    {KEY_END, core::SequenceKey::kEnd, core::kXtermUnmodified},
    {KEY_SEND, core::SequenceKey::kEnd, core::kXtermShift},
    {KEY_SELECT, core::SequenceKey::kEnd, core::kXtermUnmodified},
    {KEY_IC, core::SequenceKey::kIns, core::kXtermUnmodified},
    {KEY_SIC, core::SequenceKey::kIns, core::kXtermShift},
    {KEY_DC, core::SequenceKey::kDel, core::kXtermUnmodified},
    {KEY_SDC, core::SequenceKey::kDel, core::kXtermShift},
    {KEY_PPAGE, core::SequenceKey::kPgUp, core::kXtermUnmodified},
    {KEY_NPAGE, core::SequenceKey::kPgDn, core::kXtermUnmodified},
};

std::optional<core::Key> function_key(int code, const CtrlKeyCodes& ctrl) {
  if (code == KEY_BACKSPACE) return core::Key::character(core::kBackspace);
  if (code == KEY_ENTER) return core::Key::character(core::kEnter);
  if (code == KEY_RESIZE) return std::nullopt;
  for (const CursesKey& key : kCursesKeys)
    if (key.code == code) return core::Key::extended_key(core::editor_key(key.key, key.modifier));
  // These codes are known only at run time, so they cannot stand in the constexpr table above.
  const std::pair<int, core::SequenceKey> ctrl_keys[] = {
      {ctrl.left, core::SequenceKey::kLeft},
      {ctrl.right, core::SequenceKey::kRight},
      {ctrl.home, core::SequenceKey::kHome},
      {ctrl.end, core::SequenceKey::kEnd},
      {ctrl.page_down, core::SequenceKey::kPgDn}};
  for (const auto& [ctrl_code, key] : ctrl_keys)
    if (ctrl_code != 0 && code == ctrl_code)
      return core::Key::extended_key(core::editor_key(key, core::kXtermCtrl));
  // An unknown key code still counts as a key, unlike a resize, which gives nullopt.
  return core::Key::extended_key(core::ExtendedKey::kOther);
}

}  // namespace

// The first unmodified entry wins, so the table's order matters: kHome gives KEY_HOME, not the
// later KEY_FIND. A key without such an entry gives 0.
int curses_code(core::SequenceKey key) {
  for (const CursesKey& curses : kCursesKeys)
    if (curses.key == key && curses.modifier == core::kXtermUnmodified) return curses.code;
  return 0;
}

std::optional<core::Key> key_for(CursesInput input, const CtrlKeyCodes& ctrl) {
  if (input.key_code) return function_key(static_cast<int>(input.value), ctrl);
  // Tested before the ASCII range, which would otherwise pass the code through unchanged.
  if (input.value == core::kDelete)
    return core::Key::character(core::kBackspace);  // the Backspace key
  if (input.value < 128) return core::Key::character(static_cast<uint8_t>(input.value));
  if (const auto code = core::cp437_code(static_cast<char32_t>(input.value)))
    return core::Key::character(*code);
  return core::Key::extended_key(core::ExtendedKey::kOther);
}

EscapeKey escape_key(const std::function<std::optional<CursesInput>()>& next) {
  std::string bytes(1, static_cast<char>(core::kEscape));
  std::vector<CursesInput> fetched;
  core::KeyMatch match = core::match_escape(bytes, false);
  // A length of 0 means the bytes so far could still grow into a longer key, so another input is
  // fetched.
  while (match.length == 0) {
    const std::optional<CursesInput> input = next();
    // False also when nothing is waiting; either way the match below is told that no more bytes
    // will come.
    const bool ascii = input && !input->key_code && input->value < 0x80;
    // Kept even when it is not ASCII: it never joins the bytes, so it falls past the matched
    // length and is handed back in `held`.
    if (input) fetched.push_back(*input);
    if (ascii) bytes.push_back(static_cast<char>(input->value));
    match = core::match_escape(bytes, !ascii);
  }
  // The key's bytes after the Esc are the first inputs fetched.
  const auto used = static_cast<std::ptrdiff_t>(match.length - 1);
  // The length counts the Esc, which was never fetched. With three inputs fetched and a match of
  // length 3, two belong to the key and the third is held; a match of length 1 holds them all.
  return {match.key, {fetched.begin() + used, fetched.end()}};
}

}  // namespace consoles::terminal
