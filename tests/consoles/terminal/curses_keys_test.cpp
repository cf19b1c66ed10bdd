/*
 * Checks how curses input becomes editor keys, in two stages. key_for maps one input, a character
 * or a key code, with the codes for Ctrl keys passed in beside it. escape_key takes over after an
 * Esc: it pulls further inputs through a callback until it knows the key, and returns that key
 * with the inputs it fetched but did not use. No terminal is opened, since the inputs are built by
 * hand and the callback draws on a queue.
 */
#include "consoles/terminal/curses_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "support/console_support.h"

namespace consoles::terminal {
namespace {

using enum core::ExtendedKey;

// These codes lie above KEY_MAX, so they cannot collide with a predefined curses key. The order is
// Ctrl-Left, Ctrl-Right, Ctrl-Home, Ctrl-End, Ctrl-PgDn, as the table below relies on.
constexpr CtrlKeyCodes kCtrl = {KEY_MAX + 1, KEY_MAX + 2, KEY_MAX + 3, KEY_MAX + 4, KEY_MAX + 5};

// Text and key codes are separate number spaces; the flag says which one the value belongs to.
CursesInput ch(wint_t c) {
  return {false, c};
}
CursesInput code(int c) {
  return {true, static_cast<wint_t>(c)};
}

TEST(TerminalKeys, CursesKeysBecomeEditorKeys) {
  struct Case {
    CursesInput input;
    core::Key key;
  };
  // Backspace has three forms, the key code and the characters 127 and 8, and all must end as 8.
  // KEY_MAX + 6 is one past the last code in kCtrl, so it falls through to kOther.
  const Case cases[] = {
      {code(KEY_BACKSPACE), core::character(8)},
      {ch(127), core::character(8)},
      {ch(8), core::character(8)},
      {code(KEY_DC), core::extended(kDel)},
      {ch('\r'), core::character(13)},
      {code(KEY_ENTER), core::character(13)},
      {ch('\n'), core::character(10)},
      {ch('\t'), core::character(9)},
      {ch(3), core::character(3)},
      {ch(28), core::character(28)},
      {ch(26), core::character(26)},
      {ch(7), core::character(7)},
      {ch('a'), core::character('a')},
      {ch('~'), core::character('~')},
      {code(KEY_LEFT), core::extended(kLeft)},
      {code(KEY_RIGHT), core::extended(kRight)},
      {code(KEY_UP), core::extended(kUp)},
      {code(KEY_DOWN), core::extended(kDown)},
      {code(KEY_HOME), core::extended(kHome)},
      {code(KEY_FIND), core::extended(kHome)},
      {code(KEY_END), core::extended(kEnd)},
      {code(KEY_SELECT), core::extended(kEnd)},
      {code(KEY_IC), core::extended(kIns)},
      {code(KEY_PPAGE), core::extended(kOther)},
      {code(KEY_NPAGE), core::extended(kOther)},
      {code(KEY_F(1)), core::extended(kOther)},
      {code(KEY_F(12)), core::extended(kOther)},
      {code(KEY_BTAB), core::extended(kOther)},
      {code(KEY_MAX + 1), core::extended(kCtrlLeft)},
      {code(KEY_MAX + 2), core::extended(kCtrlRight)},
      {code(KEY_MAX + 3), core::extended(kCtrlHome)},
      {code(KEY_MAX + 4), core::extended(kCtrlEnd)},
      {code(KEY_MAX + 5), core::extended(kCtrlPgDn)},
      {code(KEY_MAX + 6), core::extended(kOther)},
      // Typed text goes to code page 437; what it lacks is refused.
      {ch(U'\u00E9'), core::character(0x82)},
      {ch(U'\u2591'), core::character(0xB0)},
      {ch(U'\u20AC'), core::extended(kOther)},
      {ch(U'\u263A'), core::extended(kOther)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_for(c.input, kCtrl), c.key)
        << (c.input.key_code ? "key code " : "character ") << c.input.value;
}

// A resize gives no key at all, whereas an unknown key gives kOther. With a default CtrlKeyCodes,
// KEY_MAX + 1 must not match an unset entry.
TEST(TerminalKeys, ResizeIsNoKeyAndUnknownCtrlKeysMatchNothing) {
  EXPECT_EQ(key_for(code(KEY_RESIZE), kCtrl), std::nullopt);
  EXPECT_EQ(key_for(code(KEY_MAX + 1), CtrlKeyCodes{}), core::extended(kOther));
}

// What follows an Esc is read by the byte decoder's escape grammar; what it
// fetched beyond the key is handed back in order.
TEST(TerminalKeys, WhatFollowsEsc) {
  struct Case {
    const char* name;
    std::vector<CursesInput> after;
    core::Key key;
    // Inputs fetched but not part of the key, in the order they came. When a sequence breaks off,
    // this includes the input that broke it.
    std::vector<CursesInput> held;
    std::size_t left;  // inputs not fetched
  };
  // In "CSI cut short" the \r cannot continue Esc [ 2, so the key is a bare 27 and all three
  // inputs are held. In "unknown CSI" the sequence is complete, so it is swallowed whole as kOther
  // and only the 7 stays unfetched.
  const Case cases[] = {
      {"lone Esc", {}, core::character(27), {}, 0},
      {"Alt-Enter", {ch('\r')}, core::extended(kAltEnter), {}, 0},
      {"Alt-letter", {ch('x'), ch('1')}, core::extended(kOther), {}, 1},
      {"Alt-capital", {ch('Q')}, core::extended(kOther), {}, 0},
      {"unknown CSI",
       {ch('['), ch('1'), ch('5'), ch(';'), ch('2'), ch('~'), ch('7')},
       core::extended(kOther),
       {},
       1},
      {"Ctrl-Left ncurses did not know",
       {ch('['), ch('1'), ch(';'), ch('5'), ch('D')},
       core::extended(kCtrlLeft),
       {},
       0},
      {"Linux console F1", {ch('['), ch('['), ch('A'), ch('x')}, core::extended(kOther), {}, 1},
      {"CSI cut short",
       {ch('['), ch('2'), ch('\r')},
       core::character(27),
       {ch('['), ch('2'), ch('\r')},
       0},
      {"CSI cut short by a key",
       {ch('['), ch('2'), code(KEY_LEFT), ch('y')},
       core::character(27),
       {ch('['), ch('2'), code(KEY_LEFT)},
       1},
      {"CSI at the end of what is waiting",
       {ch('['), ch('2')},
       core::character(27),
       {ch('['), ch('2')},
       0},
      {"unknown SS3", {ch('O'), ch('Z'), ch('y')}, core::extended(kOther), {}, 1},
      {"keypad Enter", {ch('O'), ch('M')}, core::character(13), {}, 0},
      {"keypad digit", {ch('O'), ch('r'), ch('1')}, core::character('2'), {}, 1},
      {"Esc then a key", {code(KEY_LEFT)}, core::character(27), {code(KEY_LEFT)}, 0},
      {"Esc then text", {ch(U'\u00E9'), ch('a')}, core::character(27), {ch(U'\u00E9')}, 1},
      {"Alt-digit", {ch('5')}, core::extended(kOther), {}, 0},
      {"Esc then a control key", {ch(9)}, core::character(27), {ch(9)}, 0},
      {"Esc Esc", {ch(27), ch('\r')}, core::character(27), {ch(27)}, 1},
  };
  for (const Case& c : cases) {
    std::deque<CursesInput> after(c.after.begin(), c.after.end());
    // An empty result tells escape_key that nothing more is waiting. Each call removes one input,
    // so what remains in the queue shows how far it read.
    const EscapeKey result = escape_key([&]() -> std::optional<CursesInput> {
      if (after.empty()) return std::nullopt;
      const CursesInput input = after.front();
      after.pop_front();
      return input;
    });
    EXPECT_EQ(result.key, c.key) << c.name;
    // The sizes must agree before the loop indexes result.held.
    ASSERT_EQ(result.held.size(), c.held.size()) << c.name;
    for (std::size_t i = 0; i < c.held.size(); ++i) {
      // The flag is compared as well as the value, because a key code and a character may have the
      // same number.
      EXPECT_EQ(result.held[i].key_code, c.held[i].key_code) << c.name << " " << i;
      EXPECT_EQ(result.held[i].value, c.held[i].value) << c.name << " " << i;
    }
    // Reading too far would take the next key's input away from the queue, even if the key itself
    // came out right.
    EXPECT_EQ(after.size(), c.left) << c.name;
  }
}

}  // namespace
}  // namespace consoles::terminal
