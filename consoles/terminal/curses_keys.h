#pragma once
// What the keys ncurses reports mean to the line editor.

#include <cwchar>
#include <functional>
#include <optional>
#include <vector>

#include "core/device/devices.h"
#include "core/keys/key_sequences.h"

namespace consoles::terminal {

// One result of wget_wch: a key code (KEY_CODE_YES) or a character.
struct CursesInput {
  bool key_code;
  wint_t value;
};

// The ncurses code that a named key's sequences are bound to.
int curses_code(core::SequenceKey key);

// The ncurses codes of the Ctrl-modified keys, found at start-up; 0 where the
// terminal has no such key.
struct CtrlKeyCodes {
  int left = 0;
  int right = 0;
  int home = 0;
  int end = 0;
  int page_down = 0;
};

// The key for one input other than a lone Esc; nullopt for input that is no
// key at all (a resize).
std::optional<core::Key> key_for(CursesInput input, const CtrlKeyCodes& ctrl);

// Esc and what arrived right after it, fetched by `next` (nullopt when nothing
// is waiting), read as bytes by the escape grammar of key_decoder.h: a key
// code or a character beyond ASCII ends them. `held` is what was fetched but
// is not part of the key, in the order it came.
struct EscapeKey {
  core::Key key;
  std::vector<CursesInput> held;
};
EscapeKey escape_key(const std::function<std::optional<CursesInput>()>& next);

}  // namespace consoles::terminal
