// What the console's key events mean to the line editor.

#include "consoles/windows/console_keys.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace consoles::windows {
namespace {

constexpr uint32_t kCtrl = control::kLeftCtrl;
constexpr uint32_t kAlt = control::kLeftAlt;
// Windows reports AltGr as right Alt with left Ctrl, so text typed with it has to be told apart
// from a Ctrl or an Alt combination.
constexpr uint32_t kAltGr = control::kRightAlt | control::kLeftCtrl;
constexpr uint32_t kShift = control::kShift;

core::Key character(uint8_t code) {
  return core::Key::character(code);
}
core::Key extended(core::ExtendedKey key) {
  return core::Key::extended_key(key);
}

// The event's fields are, in order, whether the key went down, its virtual key, its character and
// the state of the modifiers and locks. The key is optional so that it compares directly with what
// key_for returns.
struct KeyCase {
  const char* what;
  KeyEvent event;
  std::optional<core::Key> key;
};

TEST(ConsoleKeys, EachKeyTheEditorTakes) {
  // Where a character comes with the event, it usually decides, and it is turned into its code
  // page 437 code: U+00E9 gives 82 hex. Enter and Backspace go by the key instead, since Ctrl
  // changes their character: Ctrl-Enter carries a line feed but still gives 13, and Ctrl-Backspace
  // carries 7F hex but still gives 8. Shift makes no difference to an arrow key.
  const KeyCase cases[] = {
      {"a letter", {true, 'A', u'a', 0}, character('a')},
      {"a digit on the numeric pad", {true, 0x64, u'4', 0}, character('4')},
      {"a code page 437 letter", {true, 0xDE, u'\u00E9', 0}, character(0x82)},
      {"a box glyph is no typed text", {true, 0, u'\u2554', 0}, character(0xC9)},
      {"AltGr types text", {true, 'Q', u'@', kAltGr}, character('@')},
      {"Enter", {true, vk::kReturn, u'\r', 0}, character(13)},
      {"Ctrl-Enter", {true, vk::kReturn, u'\n', kCtrl}, character(13)},
      {"Alt-Enter", {true, vk::kReturn, u'\r', kAlt}, extended(core::ExtendedKey::kAltEnter)},
      {"Backspace", {true, vk::kBack, u'\b', 0}, character(8)},
      {"Ctrl-Backspace", {true, vk::kBack, u'\x7F', kCtrl}, character(8)},
      {"Tab", {true, vk::kTab, u'\t', 0}, character(9)},
      {"Esc", {true, vk::kEscape, u'\x1B', 0}, character(27)},
      {"Ctrl-C", {true, 'C', u'\x03', kCtrl}, character(3)},
      {"Ctrl-Z", {true, 'Z', u'\x1A', control::kRightCtrl}, character(26)},
      {"Left", {true, vk::kLeft, 0, 0}, extended(core::ExtendedKey::kLeft)},
      {"Right on the numeric pad",
       {true, vk::kRight, 0, 0x20},
       extended(core::ExtendedKey::kRight)},
      {"Shift-Up", {true, vk::kUp, 0, kShift}, extended(core::ExtendedKey::kUp)},
      {"Down", {true, vk::kDown, 0, 0x100}, extended(core::ExtendedKey::kDown)},
      {"Home", {true, vk::kHome, 0, 0}, extended(core::ExtendedKey::kHome)},
      {"End", {true, vk::kEnd, 0, 0}, extended(core::ExtendedKey::kEnd)},
      {"Ins", {true, vk::kInsert, 0, 0}, extended(core::ExtendedKey::kIns)},
      {"Del", {true, vk::kDelete, 0, 0}, extended(core::ExtendedKey::kDel)},
      {"Ctrl-Left", {true, vk::kLeft, 0, kCtrl}, extended(core::ExtendedKey::kCtrlLeft)},
      {"Ctrl-Right",
       {true, vk::kRight, 0, control::kRightCtrl},
       extended(core::ExtendedKey::kCtrlRight)},
      {"Ctrl-Home", {true, vk::kHome, 0, kCtrl}, extended(core::ExtendedKey::kCtrlHome)},
      {"Ctrl-End", {true, vk::kEnd, 0, kCtrl}, extended(core::ExtendedKey::kCtrlEnd)},
      {"Ctrl-PgDn", {true, vk::kNext, 0, kCtrl}, extended(core::ExtendedKey::kCtrlPgDn)},
      {"Ctrl-Break", {true, vk::kCancel, 0, kCtrl}, character(3)},
  };
  // A new translation for each case keeps an earlier event, such as Alt going down, from changing
  // the meaning of this one.
  for (const KeyCase& c : cases) EXPECT_EQ(KeyTranslation().key_for(c.event), c.key) << c.what;
}

TEST(ConsoleKeys, KeysTheEditorHasNoUseForAreRefused) {
  // Refused is still a key: the caller gets kOther, not an empty result, and so can tell an
  // unusable key from an event that types nothing.
  const core::Key refused = extended(core::ExtendedKey::kOther);
  // The surrogate cases test both ends of the range of first halves, D800 to DBFF hex. E000 lies
  // just past all the surrogates and is refused only as a character that code page 437 lacks.
  const KeyCase cases[] = {
      {"F1", {true, 0x70, 0, 0}, refused},
      {"PgUp", {true, vk::kPrior, 0, 0}, refused},
      {"PgDn", {true, vk::kNext, 0, 0}, refused},
      {"Alt-letter", {true, 'X', u'x', kAlt}, refused},
      {"Alt-Backspace", {true, vk::kBack, u'\b', kAlt}, refused},
      {"Alt-Left", {true, vk::kLeft, 0, kAlt | control::kEnhanced}, refused},
      {"Shift-Tab", {true, vk::kTab, u'\t', kShift}, refused},
      {"Ctrl-2", {true, '2', 0, kCtrl}, refused},
      {"text outside code page 437", {true, 0, u'\u20AC', 0}, refused},
      {"the first half of a surrogate pair", {true, 0, u'\xD83D', 0}, refused},
      {"the lowest first half", {true, 0, u'\xD800', 0}, refused},
      {"the highest first half", {true, 0, u'\xDBFF', 0}, refused},
      {"the first character past the surrogates", {true, 0, u'\xE000', 0}, refused},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(KeyTranslation().key_for(c.event), c.key) << c.what;
}

TEST(ConsoleKeys, EventsThatAreNoKeyOfTheirOwn) {
  // Second halves of surrogate pairs, DC00 to DFFF hex, give nothing because the first half has
  // already been refused. A character such as D83D DE00 is therefore refused once, not twice.
  const KeyEvent events[] = {
      {false, 'A', u'a', 0},      {true, vk::kShift, 0, kShift},  {true, vk::kControl, 0, kCtrl},
      {true, vk::kMenu, 0, kAlt}, {true, vk::kCapital, 0, 0x80},  {false, vk::kPause, 0, 0},
      {true, 0, u'\xDE00', 0},    {true, vk::kLeftWindows, 0, 0}, {true, 0, u'\xDC00', 0},
      {true, 0, u'\xDFFF', 0},
  };
  for (const KeyEvent& event : events)
    EXPECT_EQ(KeyTranslation().key_for(event), std::nullopt)
        << event.virtual_key << " " << int(event.character);
}

// Runs of events as the console window gives them (Wine's, here), and the
// keys they type. A key's release carries the character typed last, Alt's
// too, which is a character typed on the numeric pad only after digits there.
TEST(ConsoleKeys, EventsInARowTypeTheirKeys) {
  constexpr uint32_t kNumLock = 0x20;
  const KeyEvent alt_down{true, vk::kMenu, 0, kAlt};
  // Num Lock pressed and let go among the digits must neither type a key nor end the code being
  // entered. Its release even carries the 1 typed before it, which must not be taken as another
  // character.
  const KeyEvent num_lock_down{true, vk::kNumLock, 0, kAlt | kNumLock | control::kEnhanced};
  const KeyEvent num_lock_up{false, vk::kNumLock, u'1', kAlt | kNumLock | control::kEnhanced};
  struct Run {
    const char* what;
    std::vector<KeyEvent> events;
    std::vector<core::Key> keys;
  };
  // Digits typed on the pad with Alt held give no key themselves; the key comes when Alt is let
  // go, from the character on that release. That is why the single digit 6 can end in B. For 1, 3,
  // 0 the release carries U+00E9, which is 82 hex, or 130. With Num Lock off the pad sends End for
  // 1 and Clear for 5, and only the enhanced bit tells the separate End key from the pad's. A
  // letter in between drops the digits, so the x on Alt's release is ignored.
  const Run runs[] = {
      {"7 Alt+x Ctrl-A 8, Alt let go before x",
       {{true, '7', u'7', 0},
        {false, '7', u'7', 0},
        alt_down,
        {true, 'X', u'x', kAlt},
        {false, vk::kMenu, u'x', 0},
        {false, 'X', 0, 0},
        {true, vk::kControl, 0, kCtrl},
        {true, 'A', u'\x01', kCtrl},
        {false, vk::kControl, u'\x01', 0},
        {false, 'A', 0, 0},
        {true, '8', u'8', 0}},
       {character('7'), extended(core::ExtendedKey::kOther), character(1), character('8')}},
      {"Alt with 1 3 0 on the numeric pad: code page 437's e acute",
       {alt_down,
        num_lock_down,
        {true, vk::kNumpad0 + 1, u'1', kAlt | kNumLock},
        num_lock_up,
        {true, vk::kNumpad0 + 3, u'3', kAlt | kNumLock},
        {false, vk::kNumpad0 + 3, 0, kAlt | kNumLock},
        {true, vk::kNumpad0, u'0', kAlt | kNumLock},
        {false, vk::kMenu, u'\u00E9', kNumLock}},
       {character(0x82)}},
      {"Alt with the numeric pad's 1 and 5, Num Lock off",
       {alt_down,
        {true, vk::kEnd, 0, kAlt},
        {true, vk::kClear, 0, kAlt},
        {false, vk::kMenu, u'\x0F', 0}},
       {character(15)}},
      {"Alt and the End key apart from the pad is no digit",
       {alt_down, {true, vk::kEnd, 0, kAlt | control::kEnhanced}, {false, vk::kMenu, u'x', 0}},
       {extended(core::ExtendedKey::kOther)}},
      {"digits, then a letter, end the code",
       {alt_down,
        {true, vk::kNumpad0 + 6, u'6', kAlt},
        {true, 'X', u'x', kAlt},
        {false, vk::kMenu, u'x', 0}},
       {extended(core::ExtendedKey::kOther)}},
      {"a code ends with Alt's release",
       {alt_down,
        {true, vk::kNumpad0 + 6, u'6', kAlt},
        {false, vk::kMenu, u'B', 0},
        alt_down,
        {true, 'X', u'x', kAlt},
        {false, vk::kMenu, u'x', 0}},
       {character('B'), extended(core::ExtendedKey::kOther)}},
      {"Ctrl-Break, released as Pause",
       {{true, vk::kControl, 0, kCtrl},
        {true, vk::kCancel, 0, kCtrl},
        {false, vk::kControl, 0, 0},
        {false, vk::kPause, 0, 0}},
       {character(3)}},
  };
  for (const Run& run : runs) {
    // One translation serves the whole run, because what Alt's release means depends on the events
    // before it. The next run starts with a fresh one, so that no digits are carried over.
    KeyTranslation translation;
    std::vector<core::Key> keys;
    for (const KeyEvent& event : run.events)
      if (const std::optional<core::Key> key = translation.key_for(event)) keys.push_back(*key);
    // Comparing the whole list also catches a key too many, such as a release that types its
    // character a second time.
    EXPECT_EQ(keys, run.keys) << run.what;
  }
}

// The number xterm puts in a modified key's sequence, so that a key held
// with modifiers means what the terminal edition makes of it.
TEST(ConsoleKeys, ModifierNumbersAreXterms) {
  // The number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, with the left or the right key
  // counting alike. Shift, Alt and right Ctrl together give 1 + 1 + 2 + 4 = 8. Other state bits
  // must be masked out, or Num Lock being on would change the sequence.
  const std::pair<uint32_t, int> cases[] = {
      {0, 1},
      {kShift, 2},
      {kAlt, 3},
      {control::kRightAlt, 3},
      {kShift | kAlt, 4},
      {kCtrl, 5},
      {control::kRightCtrl, 5},
      {kShift | kCtrl, 6},
      {kAlt | kCtrl, 7},
      {kShift | kAlt | control::kRightCtrl, 8},
      {0x20 | 0x100, 1},  // Num Lock and an enhanced key are no modifiers
  };
  for (const auto& [state, number] : cases) EXPECT_EQ(xterm_modifier(state), number) << state;
}

}  // namespace
}  // namespace consoles::windows
