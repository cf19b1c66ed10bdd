/*
 * Turns what ncurses delivers into the program's keys, and named keys back into ncurses codes. One
 * constant table serves both directions: function_key searches it by code, curses_code by key. An
 * Esc takes a separate path through escape_key, which pulls further input until the matcher
 * decides and returns whatever the key did not use.
 */
#include "console/terminal/curses_keys.h"

#include <curses.h>

#include <string>

#include "console/cp437.h"
#include "console/keys/key_decoder.h"

namespace console::terminal {
namespace {

// The ncurses codes of the named keys, alone and with Shift, and the other
// names terminfo gives the VT220 keys in their places.
struct CursesKey {
  int code;
  SequenceKey key;
  int modifier;
};
// Row order matters to curses_code, which takes the first unmodified row of a key: kHome gives
// KEY_HOME rather than KEY_FIND, and kEnd gives KEY_END rather than KEY_SELECT.
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, SequenceKey::kUp, kXtermUnmodified},
    {KEY_DOWN, SequenceKey::kDown, kXtermUnmodified},
    {KEY_RIGHT, SequenceKey::kRight, kXtermUnmodified},
    {KEY_SRIGHT, SequenceKey::kRight, kXtermShift},
    {KEY_LEFT, SequenceKey::kLeft, kXtermUnmodified},
    {KEY_SLEFT, SequenceKey::kLeft, kXtermShift},
    {KEY_HOME, SequenceKey::kHome, kXtermUnmodified},
    {KEY_SHOME, SequenceKey::kHome, kXtermShift},
    {KEY_FIND, SequenceKey::kHome, kXtermUnmodified},
    {KEY_END, SequenceKey::kEnd, kXtermUnmodified},
    {KEY_SEND, SequenceKey::kEnd, kXtermShift},
    {KEY_SELECT, SequenceKey::kEnd, kXtermUnmodified},
    {KEY_IC, SequenceKey::kIns, kXtermUnmodified},
    {KEY_SIC, SequenceKey::kIns, kXtermShift},
    {KEY_DC, SequenceKey::kDel, kXtermUnmodified},
    {KEY_SDC, SequenceKey::kDel, kXtermShift},
    {KEY_PPAGE, SequenceKey::kPgUp, kXtermUnmodified},
    {KEY_NPAGE, SequenceKey::kPgDn, kXtermUnmodified},
};

// Only a resize gives nullopt, because no key was pressed; a code that nothing here recognises
// still counts as a key, kOther.
std::optional<Key> function_key(int code, const CtrlKeyCodes& ctrl) {
  if (code == KEY_BACKSPACE) return Key::character(kBackspace);
  if (code == KEY_ENTER) return Key::character(kEnter);
  if (code == KEY_RESIZE) return std::nullopt;
  for (const CursesKey& key : kCursesKeys)
    if (key.code == code) return Key::extended_key(editor_key(key.key, key.modifier));
  const std::pair<int, SequenceKey> ctrl_keys[] = {{ctrl.left, SequenceKey::kLeft},
                                                   {ctrl.right, SequenceKey::kRight},
                                                   {ctrl.home, SequenceKey::kHome},
                                                   {ctrl.end, SequenceKey::kEnd},
                                                   {ctrl.page_down, SequenceKey::kPgDn}};
  // A ctrl field of 0 means there is no code for that key, so it is skipped and never matches.
  for (const auto& [ctrl_code, key] : ctrl_keys)
    if (ctrl_code != 0 && code == ctrl_code) return Key::extended_key(editor_key(key, kXtermCtrl));
  return Key::extended_key(ExtendedKey::kOther);
}

}  // namespace

// Gives 0 for a key without an unmodified row in the table.
int curses_code(SequenceKey key) {
  for (const CursesKey& curses : kCursesKeys)
    if (curses.key == key && curses.modifier == kXtermUnmodified) return curses.code;
  return 0;
}

// The key_code flag is tested first because the numbers overlap: KEY_UP is 259, which is also the
// character U+0103.
std::optional<Key> key_for(CursesInput input, const CtrlKeyCodes& ctrl) {
  if (input.key_code) return function_key(static_cast<int>(input.value), ctrl);
  if (input.value == kDelete) return Key::character(kBackspace);  // the Backspace key
  if (input.value < 128) return Key::character(static_cast<uint8_t>(input.value));
  if (const auto code = cp437_code(static_cast<char32_t>(input.value)))
    return Key::character(*code);
  return Key::extended_key(ExtendedKey::kOther);
}

// The caller has already read the Esc, so matching starts with it alone. A missing input, a key
// code or a non-ASCII character cannot continue a sequence; the matcher is then told that the
// bytes are complete and must return a non-zero length, or the loop would go on.
EscapeKey escape_key(const std::function<std::optional<CursesInput>()>& next) {
  std::string bytes(1, static_cast<char>(kEscape));
  std::vector<CursesInput> fetched;
  KeyMatch match = match_escape(bytes, false);
  while (match.length == 0) {
    const std::optional<CursesInput> input = next();
    const bool ascii = input && !input->key_code && input->value < 0x80;
    if (input) fetched.push_back(*input);
    if (ascii) bytes.push_back(static_cast<char>(input->value));
    match = match_escape(bytes, !ascii);
  }
  // The key's bytes after the Esc are the first inputs fetched.
  const auto used = static_cast<std::ptrdiff_t>(match.length - 1);
  // A match of length 1 is the Esc alone: used is 0 and everything fetched goes back. Length 3
  // drops the first two inputs. An input that was not ASCII is the last one fetched and is not in
  // bytes, so it is always among those returned.
  return {match.key, {fetched.begin() + used, fetched.end()}};
}

}  // namespace console::terminal
