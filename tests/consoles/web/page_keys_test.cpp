// The page's key events mean what the same keys mean at a terminal.

#include "consoles/web/page_keys.h"

#include <gtest/gtest.h>

#include "support/console_support.h"

namespace consoles::web {
namespace {

using enum core::ExtendedKey;

struct KeyCase {
  const char* key;
  unsigned modifiers;
  core::Key expected;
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
        KeyCase{"a", 0, core::character('a')}, KeyCase{"A", kShift, core::character('A')},
        KeyCase{" ", 0, core::character(' ')}, KeyCase{"~", kShift, core::character('~')},
        KeyCase{"\xc3\xa9", 0, core::character(0x82)},  // é
        KeyCase{"\xc2\xbd", 0, core::character(0xAB)},  // ½
        // Characters without a code, and Alt with a character, are refused.
        KeyCase{"\xe2\x82\xac", 0, core::extended(kOther)},  // €
        KeyCase{"\xf0\x9f\x98\x80", 0, core::extended(kOther)},
        KeyCase{"a", kAlt, core::extended(kOther)}, KeyCase{"5", kAlt, core::extended(kOther)},
        // AltGr arrives as Ctrl and Alt: the character counts.
        KeyCase{"@", kCtrl | kAlt, core::character('@')},
        // Ctrl with a letter is its control code, shifted or not.
        KeyCase{"c", kCtrl, core::character(3)}, KeyCase{"C", kCtrl | kShift, core::character(3)},
        KeyCase{"n", kCtrl, core::character(14)}, KeyCase{"r", kCtrl, core::character(18)},
        KeyCase{"\\", kCtrl, core::character(28)}, KeyCase{"]", kCtrl, core::character(29)},
        KeyCase{"6", kCtrl, core::character(30)}, KeyCase{"-", kCtrl, core::character(31)},
        KeyCase{"2", kCtrl, core::character(0)}, KeyCase{"1", kCtrl, core::extended(kOther)},
        // The editing keys.
        KeyCase{"Enter", 0, core::character(13)}, KeyCase{"Enter", kShift, core::character(13)},
        KeyCase{"Enter", kAlt, core::extended(kAltEnter)},
        KeyCase{"Backspace", 0, core::character(8)},
        KeyCase{"Backspace", kCtrl, core::character(127)}, KeyCase{"Tab", 0, core::character(9)},
        KeyCase{"Tab", kShift, core::extended(kOther)}, KeyCase{"Escape", 0, core::character(27)},
        KeyCase{"ArrowLeft", 0, core::extended(kLeft)},
        KeyCase{"ArrowLeft", kShift, core::extended(kLeft)},
        KeyCase{"ArrowRight", 0, core::extended(kRight)},
        KeyCase{"ArrowUp", 0, core::extended(kUp)}, KeyCase{"ArrowDown", 0, core::extended(kDown)},
        KeyCase{"Home", 0, core::extended(kHome)}, KeyCase{"End", 0, core::extended(kEnd)},
        KeyCase{"Insert", 0, core::extended(kIns)}, KeyCase{"Delete", 0, core::extended(kDel)},
        KeyCase{"ArrowLeft", kCtrl, core::extended(kCtrlLeft)},
        KeyCase{"ArrowRight", kCtrl, core::extended(kCtrlRight)},
        KeyCase{"Home", kCtrl, core::extended(kCtrlHome)},
        KeyCase{"End", kCtrl, core::extended(kCtrlEnd)},
        KeyCase{"PageDown", kCtrl, core::extended(kCtrlPgDn)},
        // Break: Ctrl-Break reports itself as Cancel, Pause alone as Pause.
        KeyCase{"Pause", 0, core::character(3)}, KeyCase{"Cancel", kCtrl, core::character(3)},
        // Refused: F-keys, PgUp, PgDn, Alt with an editing key, unknown keys.
        KeyCase{"F1", 0, core::extended(kOther)}, KeyCase{"F12", 0, core::extended(kOther)},
        KeyCase{"PageUp", 0, core::extended(kOther)},
        KeyCase{"PageDown", 0, core::extended(kOther)},
        KeyCase{"ArrowLeft", kAlt, core::extended(kOther)},
        KeyCase{"ContextMenu", 0, core::extended(kOther)}));

TEST(PageKey, ModifiersAloneAndCompositionsAreNoKeys) {
  for (const char* key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "Dead",
                          "Process", "Unidentified"})
    EXPECT_EQ(page_key(key, 0), std::nullopt) << key;
}

TEST(PageKey, BrokenTextIsRefused) {
  for (const char* key : {"\xc3", "\x80", "ab", ""})
    EXPECT_EQ(page_key(key, 0), core::extended(kOther)) << key;
}

}  // namespace
}  // namespace consoles::web
