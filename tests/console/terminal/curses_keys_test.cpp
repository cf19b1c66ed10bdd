#include "console/terminal/curses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <deque>

namespace console::terminal {
namespace {

using enum ExtendedKey;

constexpr CtrlKeyCodes kCtrl = {KEY_MAX + 1, KEY_MAX + 2, KEY_MAX + 3, KEY_MAX + 4, KEY_MAX + 5};

CursesInput ch(wint_t c) {
  return {false, c};
}
CursesInput code(int c) {
  return {true, static_cast<wint_t>(c)};
}
Key ext(ExtendedKey k) {
  return Key::extended_key(k);
}
Key chr(uint8_t c) {
  return Key::character(c);
}

TEST(TerminalKeys, CursesKeysBecomeEditorKeys) {
  struct Case {
    CursesInput input;
    Key key;
  };
  const Case cases[] = {
      {code(KEY_BACKSPACE), chr(8)},
      {ch(127), chr(8)},
      {ch(8), chr(8)},
      {code(KEY_DC), ext(kDel)},
      {ch('\r'), chr(13)},
      {code(KEY_ENTER), chr(13)},
      {ch('\n'), chr(10)},
      {ch('\t'), chr(9)},
      {ch(3), chr(3)},
      {ch(28), chr(28)},
      {ch(26), chr(26)},
      {ch(7), chr(7)},
      {ch('a'), chr('a')},
      {ch('~'), chr('~')},
      {code(KEY_LEFT), ext(kLeft)},
      {code(KEY_RIGHT), ext(kRight)},
      {code(KEY_UP), ext(kUp)},
      {code(KEY_DOWN), ext(kDown)},
      {code(KEY_HOME), ext(kHome)},
      {code(KEY_FIND), ext(kHome)},
      {code(KEY_END), ext(kEnd)},
      {code(KEY_SELECT), ext(kEnd)},
      {code(KEY_IC), ext(kIns)},
      {code(KEY_PPAGE), ext(kOther)},
      {code(KEY_NPAGE), ext(kOther)},
      {code(KEY_F(1)), ext(kOther)},
      {code(KEY_F(12)), ext(kOther)},
      {code(KEY_BTAB), ext(kOther)},
      {code(KEY_MAX + 1), ext(kCtrlLeft)},
      {code(KEY_MAX + 2), ext(kCtrlRight)},
      {code(KEY_MAX + 3), ext(kCtrlHome)},
      {code(KEY_MAX + 4), ext(kCtrlEnd)},
      {code(KEY_MAX + 5), ext(kCtrlPgDn)},
      {code(KEY_MAX + 6), ext(kOther)},
      // Typed text goes to code page 437; what it lacks is refused.
      {ch(U'\u00E9'), chr(0x82)},
      {ch(U'\u2591'), chr(0xB0)},
      {ch(U'\u20AC'), ext(kOther)},
      {ch(U'\u263A'), ext(kOther)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_for(c.input, kCtrl), c.key)
        << (c.input.key_code ? "key code " : "character ") << c.input.value;
}

TEST(TerminalKeys, ResizeIsNoKeyAndUnknownCtrlKeysMatchNothing) {
  EXPECT_EQ(key_for(code(KEY_RESIZE), kCtrl), std::nullopt);
  EXPECT_EQ(key_for(code(KEY_MAX + 1), CtrlKeyCodes{}), ext(kOther));
}

TEST(TerminalKeys, WhatFollowsEsc) {
  struct Case {
    const char* name;
    std::deque<CursesInput> after;
    Key key;
    std::optional<CursesInput> held;
    std::size_t left;  // inputs not taken
  };
  const Case cases[] = {
      {"lone Esc", {}, chr(27), std::nullopt, 0},
      {"Alt-Enter", {ch('\r')}, ext(kAltEnter), std::nullopt, 0},
      {"Alt-letter", {ch('x'), ch('1')}, ext(kOther), std::nullopt, 1},
      {"Alt-capital", {ch('Q')}, ext(kOther), std::nullopt, 0},
      {"unknown CSI",
       {ch('['), ch('1'), ch('5'), ch(';'), ch('2'), ch('~'), ch('7')},
       ext(kOther),
       std::nullopt,
       1},
      {"CSI cut short", {ch('['), ch('2'), ch('\r')}, ext(kOther), ch('\r'), 0},
      {"unknown SS3", {ch('O'), ch('Z'), ch('y')}, ext(kOther), std::nullopt, 1},
      {"keypad Enter", {ch('O'), ch('M')}, chr(13), std::nullopt, 0},
      {"keypad digit", {ch('O'), ch('r'), ch('1')}, chr('2'), std::nullopt, 1},
      {"Esc then a key", {code(KEY_LEFT)}, chr(27), code(KEY_LEFT), 0},
      {"Alt-digit", {ch('5')}, ext(kOther), std::nullopt, 0},
      {"Esc then a control key", {ch(9)}, chr(27), ch(9), 0},
      {"Esc Esc", {ch(27), ch('\r')}, chr(27), ch(27), 1},
  };
  for (const Case& c : cases) {
    std::deque<CursesInput> after = c.after;
    const EscapeKey result = escape_key([&]() -> std::optional<CursesInput> {
      if (after.empty()) return std::nullopt;
      const CursesInput input = after.front();
      after.pop_front();
      return input;
    });
    EXPECT_EQ(result.key, c.key) << c.name;
    EXPECT_EQ(result.held.has_value(), c.held.has_value()) << c.name;
    if (result.held && c.held) {
      EXPECT_EQ(result.held->key_code, c.held->key_code) << c.name;
      EXPECT_EQ(result.held->value, c.held->value) << c.name;
    }
    EXPECT_EQ(after.size(), c.left) << c.name;
  }
}

}  // namespace
}  // namespace console::terminal
