/*
 * Checks how input read through curses becomes editor keys. key_for translates one input on its
 * own, while escape_key takes over after an Esc and pulls further inputs from a callback until it
 * can settle on a key. The tables pair each input with the expected key and, for Esc, with what
 * must be handed back and what must stay unread.
 */
#include "console/terminal/curses_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "support/console_support.h"

namespace console::terminal {
namespace {

using enum ExtendedKey;

// Codes above KEY_MAX cannot collide with the predefined curses keys. KEY_MAX + 6 is left out on
// purpose in the first table's terms: it matches no field and gives kOther.
constexpr CtrlKeyCodes kCtrl = {KEY_MAX + 1, KEY_MAX + 2, KEY_MAX + 3, KEY_MAX + 4, KEY_MAX + 5};

// The flag keeps characters and key codes apart, since the same number can be either one.
CursesInput ch(wint_t c) {
  return {false, c};
}
CursesInput code(int c) {
  return {true, static_cast<wint_t>(c)};
}

TEST(TerminalKeys, CursesKeysBecomeEditorKeys) {
  struct Case {
    CursesInput input;
    Key key;
  };
  // Several inputs share a meaning: KEY_BACKSPACE, 127 and 8 all give character 8, and KEY_ENTER
  // and \r both give 13. A \n stays 10, so it is not merged with Enter.
  const Case cases[] = {
      {code(KEY_BACKSPACE), character(8)},
      {ch(127), character(8)},
      {ch(8), character(8)},
      {code(KEY_DC), extended(kDel)},
      {ch('\r'), character(13)},
      {code(KEY_ENTER), character(13)},
      {ch('\n'), character(10)},
      {ch('\t'), character(9)},
      {ch(3), character(3)},
      {ch(28), character(28)},
      {ch(26), character(26)},
      {ch(7), character(7)},
      {ch('a'), character('a')},
      {ch('~'), character('~')},
      {code(KEY_LEFT), extended(kLeft)},
      {code(KEY_RIGHT), extended(kRight)},
      {code(KEY_UP), extended(kUp)},
      {code(KEY_DOWN), extended(kDown)},
      {code(KEY_HOME), extended(kHome)},
      {code(KEY_FIND), extended(kHome)},
      {code(KEY_END), extended(kEnd)},
      {code(KEY_SELECT), extended(kEnd)},
      {code(KEY_IC), extended(kIns)},
      {code(KEY_PPAGE), extended(kOther)},
      {code(KEY_NPAGE), extended(kOther)},
      {code(KEY_F(1)), extended(kOther)},
      {code(KEY_F(12)), extended(kOther)},
      {code(KEY_BTAB), extended(kOther)},
      {code(KEY_MAX + 1), extended(kCtrlLeft)},
      {code(KEY_MAX + 2), extended(kCtrlRight)},
      {code(KEY_MAX + 3), extended(kCtrlHome)},
      {code(KEY_MAX + 4), extended(kCtrlEnd)},
      {code(KEY_MAX + 5), extended(kCtrlPgDn)},
      {code(KEY_MAX + 6), extended(kOther)},
      // Typed text goes to code page 437; what it lacks is refused.
      {ch(U'\u00E9'), character(0x82)},
      {ch(U'\u2591'), character(0xB0)},
      {ch(U'\u20AC'), extended(kOther)},
      {ch(U'\u263A'), extended(kOther)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_for(c.input, kCtrl), c.key)
        << (c.input.key_code ? "key code " : "character ") << c.input.value;
}

TEST(TerminalKeys, ResizeIsNoKeyAndUnknownCtrlKeysMatchNothing) {
  // A resize gives no key at all, unlike an unsupported key, which gives kOther.
  EXPECT_EQ(key_for(code(KEY_RESIZE), kCtrl), std::nullopt);
  EXPECT_EQ(key_for(code(KEY_MAX + 1), CtrlKeyCodes{}), extended(kOther));
}

// What follows an Esc is read by the byte decoder's escape grammar; what it
// fetched beyond the key is handed back in order.
TEST(TerminalKeys, WhatFollowsEsc) {
  struct Case {
    const char* name;
    std::vector<CursesInput> after;
    Key key;
    // Inputs that were fetched but are not part of the key, in the order they arrived, so that
    // they can be read again as ordinary input.
    std::vector<CursesInput> held;
    std::size_t left;  // inputs not fetched
  };
  // A sequence that is complete but unknown is swallowed whole and gives kOther. One that breaks
  // off gives a plain Esc and holds everything fetched: for [ 2 KEY_LEFT y, the key code ends the
  // attempt, all three inputs up to it are held, and y is never fetched.
  const Case cases[] = {
      {"lone Esc", {}, character(27), {}, 0},
      {"Alt-Enter", {ch('\r')}, extended(kAltEnter), {}, 0},
      {"Alt-letter", {ch('x'), ch('1')}, extended(kOther), {}, 1},
      {"Alt-capital", {ch('Q')}, extended(kOther), {}, 0},
      {"unknown CSI",
       {ch('['), ch('1'), ch('5'), ch(';'), ch('2'), ch('~'), ch('7')},
       extended(kOther),
       {},
       1},
      {"Ctrl-Left ncurses did not know",
       {ch('['), ch('1'), ch(';'), ch('5'), ch('D')},
       extended(kCtrlLeft),
       {},
       0},
      {"Linux console F1", {ch('['), ch('['), ch('A'), ch('x')}, extended(kOther), {}, 1},
      {"CSI cut short",
       {ch('['), ch('2'), ch('\r')},
       character(27),
       {ch('['), ch('2'), ch('\r')},
       0},
      {"CSI cut short by a key",
       {ch('['), ch('2'), code(KEY_LEFT), ch('y')},
       character(27),
       {ch('['), ch('2'), code(KEY_LEFT)},
       1},
      {"CSI at the end of what is waiting",
       {ch('['), ch('2')},
       character(27),
       {ch('['), ch('2')},
       0},
      {"unknown SS3", {ch('O'), ch('Z'), ch('y')}, extended(kOther), {}, 1},
      {"keypad Enter", {ch('O'), ch('M')}, character(13), {}, 0},
      {"keypad digit", {ch('O'), ch('r'), ch('1')}, character('2'), {}, 1},
      {"Esc then a key", {code(KEY_LEFT)}, character(27), {code(KEY_LEFT)}, 0},
      {"Esc then text", {ch(U'\u00E9'), ch('a')}, character(27), {ch(U'\u00E9')}, 1},
      {"Alt-digit", {ch('5')}, extended(kOther), {}, 0},
      {"Esc then a control key", {ch(9)}, character(27), {ch(9)}, 0},
      {"Esc Esc", {ch(27), ch('\r')}, character(27), {ch(27)}, 1},
  };
  for (const Case& c : cases) {
    std::deque<CursesInput> after(c.after.begin(), c.after.end());
    // An empty queue answers nullopt, meaning that nothing more is waiting; this is how a lone Esc
    // is told from the start of a sequence.
    const EscapeKey result = escape_key([&]() -> std::optional<CursesInput> {
      if (after.empty()) return std::nullopt;
      const CursesInput input = after.front();
      after.pop_front();
      return input;
    });
    EXPECT_EQ(result.key, c.key) << c.name;
    // Asserted rather than expected, because the loop below indexes both vectors by the expected
    // size.
    ASSERT_EQ(result.held.size(), c.held.size()) << c.name;
    for (std::size_t i = 0; i < c.held.size(); ++i) {
      EXPECT_EQ(result.held[i].key_code, c.held[i].key_code) << c.name << " " << i;
      EXPECT_EQ(result.held[i].value, c.held[i].value) << c.name << " " << i;
    }
    // Catches a decoder that reads past the end of its sequence, even when the key itself is
    // right.
    EXPECT_EQ(after.size(), c.left) << c.name;
  }
}

}  // namespace
}  // namespace console::terminal
