// The page's key events mean what the same keys mean at a terminal.

#include "console/web/page_keys.h"

#include <gtest/gtest.h>

namespace console::web {
namespace {

using enum ExtendedKey;

struct KeyCase {
  const char* key;
  unsigned modifiers;
  Key expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.key << " modifiers " << c.modifiers;
}

class PageKey : public testing::TestWithParam<KeyCase> {};

TEST_P(PageKey, MeansWhatTheTerminalKeyMeans) {
  EXPECT_EQ(page_key(GetParam().key, GetParam().modifiers), GetParam().expected);
}

constexpr Key chr(uint8_t c) {
  return Key::character(c);
}
constexpr Key ext(ExtendedKey k) {
  return Key::extended_key(k);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKey,
    testing::Values(
        // Typed characters: ASCII, code page 437 letters, shifted letters.
        KeyCase{"a", 0, chr('a')}, KeyCase{"A", kShift, chr('A')}, KeyCase{" ", 0, chr(' ')},
        KeyCase{"~", kShift, chr('~')}, KeyCase{"\xc3\xa9", 0, chr(0x82)},  // é
        KeyCase{"\xc2\xbd", 0, chr(0xAB)},                                  // ½
        // Characters without a code, and Alt with a character, are refused.
        KeyCase{"\xe2\x82\xac", 0, ext(kOther)},  // €
        KeyCase{"\xf0\x9f\x98\x80", 0, ext(kOther)}, KeyCase{"a", kAlt, ext(kOther)},
        KeyCase{"5", kAlt, ext(kOther)},
        // AltGr arrives as Ctrl and Alt: the character counts.
        KeyCase{"@", kCtrl | kAlt, chr('@')},
        // Ctrl with a letter is its control code, shifted or not.
        KeyCase{"c", kCtrl, chr(3)}, KeyCase{"C", kCtrl | kShift, chr(3)},
        KeyCase{"n", kCtrl, chr(14)}, KeyCase{"r", kCtrl, chr(18)}, KeyCase{"\\", kCtrl, chr(28)},
        KeyCase{"]", kCtrl, chr(29)}, KeyCase{"6", kCtrl, chr(30)}, KeyCase{"-", kCtrl, chr(31)},
        KeyCase{"2", kCtrl, chr(0)}, KeyCase{"1", kCtrl, ext(kOther)},
        // The editing keys.
        KeyCase{"Enter", 0, chr(13)}, KeyCase{"Enter", kShift, chr(13)},
        KeyCase{"Enter", kAlt, ext(kAltEnter)}, KeyCase{"Backspace", 0, chr(8)},
        KeyCase{"Backspace", kCtrl, chr(127)}, KeyCase{"Tab", 0, chr(9)},
        KeyCase{"Tab", kShift, ext(kOther)}, KeyCase{"Escape", 0, chr(27)},
        KeyCase{"ArrowLeft", 0, ext(kLeft)}, KeyCase{"ArrowLeft", kShift, ext(kLeft)},
        KeyCase{"ArrowRight", 0, ext(kRight)}, KeyCase{"ArrowUp", 0, ext(kUp)},
        KeyCase{"ArrowDown", 0, ext(kDown)}, KeyCase{"Home", 0, ext(kHome)},
        KeyCase{"End", 0, ext(kEnd)}, KeyCase{"Insert", 0, ext(kIns)},
        KeyCase{"Delete", 0, ext(kDel)}, KeyCase{"ArrowLeft", kCtrl, ext(kCtrlLeft)},
        KeyCase{"ArrowRight", kCtrl, ext(kCtrlRight)}, KeyCase{"Home", kCtrl, ext(kCtrlHome)},
        KeyCase{"End", kCtrl, ext(kCtrlEnd)}, KeyCase{"PageDown", kCtrl, ext(kCtrlPgDn)},
        // Break: Ctrl-Break reports itself as Cancel, Pause alone as Pause.
        KeyCase{"Pause", 0, chr(3)}, KeyCase{"Cancel", kCtrl, chr(3)},
        // Refused: F-keys, PgUp, PgDn, Alt with an editing key, unknown keys.
        KeyCase{"F1", 0, ext(kOther)}, KeyCase{"F12", 0, ext(kOther)},
        KeyCase{"PageUp", 0, ext(kOther)}, KeyCase{"PageDown", 0, ext(kOther)},
        KeyCase{"ArrowLeft", kAlt, ext(kOther)}, KeyCase{"ContextMenu", 0, ext(kOther)}));

TEST(PageKey, ModifiersAloneAndCompositionsAreNoKeys) {
  for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "Dead",
                          "Process", "Unidentified"})
    EXPECT_EQ(page_key(key, 0), std::nullopt) << key;
}

TEST(PageKey, BrokenTextIsRefused) {
  for (const char* key : {"\xc3", "\x80", "ab", ""})
    EXPECT_EQ(page_key(key, 0), ext(kOther)) << key;
}

}  // namespace
}  // namespace console::web
