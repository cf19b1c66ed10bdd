// The page's key events mean what the same keys mean at a terminal.

#include "console/web/page_keys.h"

#include <gtest/gtest.h>

#include "support/console_support.h"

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

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKey,
    testing::Values(
        // Typed characters: ASCII, code page 437 letters, shifted letters.
        KeyCase{"a", 0, character('a')}, KeyCase{"A", kShift, character('A')},
        KeyCase{" ", 0, character(' ')}, KeyCase{"~", kShift, character('~')},
        KeyCase{"\xc3\xa9", 0, character(0x82)},  // é
        KeyCase{"\xc2\xbd", 0, character(0xAB)},  // ½
        // Characters without a code, and Alt with a character, are refused.
        KeyCase{"\xe2\x82\xac", 0, extended(kOther)},  // €
        KeyCase{"\xf0\x9f\x98\x80", 0, extended(kOther)}, KeyCase{"a", kAlt, extended(kOther)},
        KeyCase{"5", kAlt, extended(kOther)},
        // AltGr arrives as Ctrl and Alt: the character counts.
        KeyCase{"@", kCtrl | kAlt, character('@')},
        // Ctrl with a letter is its control code, shifted or not.
        KeyCase{"c", kCtrl, character(3)}, KeyCase{"C", kCtrl | kShift, character(3)},
        KeyCase{"n", kCtrl, character(14)}, KeyCase{"r", kCtrl, character(18)},
        KeyCase{"\\", kCtrl, character(28)}, KeyCase{"]", kCtrl, character(29)},
        KeyCase{"6", kCtrl, character(30)}, KeyCase{"-", kCtrl, character(31)},
        KeyCase{"2", kCtrl, character(0)}, KeyCase{"1", kCtrl, extended(kOther)},
        // The editing keys.
        KeyCase{"Enter", 0, character(13)}, KeyCase{"Enter", kShift, character(13)},
        KeyCase{"Enter", kAlt, extended(kAltEnter)}, KeyCase{"Backspace", 0, character(8)},
        KeyCase{"Backspace", kCtrl, character(127)}, KeyCase{"Tab", 0, character(9)},
        KeyCase{"Tab", kShift, extended(kOther)}, KeyCase{"Escape", 0, character(27)},
        KeyCase{"ArrowLeft", 0, extended(kLeft)}, KeyCase{"ArrowLeft", kShift, extended(kLeft)},
        KeyCase{"ArrowRight", 0, extended(kRight)}, KeyCase{"ArrowUp", 0, extended(kUp)},
        KeyCase{"ArrowDown", 0, extended(kDown)}, KeyCase{"Home", 0, extended(kHome)},
        KeyCase{"End", 0, extended(kEnd)}, KeyCase{"Insert", 0, extended(kIns)},
        KeyCase{"Delete", 0, extended(kDel)}, KeyCase{"ArrowLeft", kCtrl, extended(kCtrlLeft)},
        KeyCase{"ArrowRight", kCtrl, extended(kCtrlRight)},
        KeyCase{"Home", kCtrl, extended(kCtrlHome)}, KeyCase{"End", kCtrl, extended(kCtrlEnd)},
        KeyCase{"PageDown", kCtrl, extended(kCtrlPgDn)},
        // Break: Ctrl-Break reports itself as Cancel, Pause alone as Pause.
        KeyCase{"Pause", 0, character(3)}, KeyCase{"Cancel", kCtrl, character(3)},
        // Refused: F-keys, PgUp, PgDn, Alt with an editing key, unknown keys.
        KeyCase{"F1", 0, extended(kOther)}, KeyCase{"F12", 0, extended(kOther)},
        KeyCase{"PageUp", 0, extended(kOther)}, KeyCase{"PageDown", 0, extended(kOther)},
        KeyCase{"ArrowLeft", kAlt, extended(kOther)}, KeyCase{"ContextMenu", 0, extended(kOther)}));

TEST(PageKey, ModifiersAloneAndCompositionsAreNoKeys) {
  for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "Dead",
                          "Process", "Unidentified"})
    EXPECT_EQ(page_key(key, 0), std::nullopt) << key;
}

TEST(PageKey, BrokenTextIsRefused) {
  for (const char* key : {"\xc3", "\x80", "ab", ""})
    EXPECT_EQ(page_key(key, 0), extended(kOther)) << key;
}

}  // namespace
}  // namespace console::web
