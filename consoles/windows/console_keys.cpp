/*
 * Turns one console key event at a time into at most one editor key. Named keys go through a table
 * together with their modifier number, a few control keys have fixed results, and the rest go by
 * the character the event carries. The only state kept between events is whether digits of an Alt
 * character code have been typed, so events must be passed in the order they came, releases
 * included.
 */
#include "consoles/windows/console_keys.h"

#include <utility>

#include "core/device/cp437.h"
#include "core/keys/key_sequences.h"

namespace consoles::windows {
namespace {

// Stands for a key that was pressed but has no use here. It is still a key to the caller, unlike
// nullopt, which means that nothing was typed.
constexpr core::Key kRefused = core::Key::extended_key(core::ExtendedKey::kOther);

struct VirtualSequenceKey {
  uint16_t virtual_key;
  core::SequenceKey key;
};
constexpr VirtualSequenceKey kNamedKeys[] = {
    {vk::kUp, core::SequenceKey::kUp},       {vk::kDown, core::SequenceKey::kDown},
    {vk::kRight, core::SequenceKey::kRight}, {vk::kLeft, core::SequenceKey::kLeft},
    {vk::kHome, core::SequenceKey::kHome},   {vk::kEnd, core::SequenceKey::kEnd},
    {vk::kInsert, core::SequenceKey::kIns},  {vk::kDelete, core::SequenceKey::kDel},
    {vk::kPrior, core::SequenceKey::kPgUp},  {vk::kNext, core::SequenceKey::kPgDn},
};

bool is_modifier_or_lock(uint16_t virtual_key) {
  switch (virtual_key) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapital:
    case vk::kNumLock:
    case vk::kScroll:
    case vk::kLeftWindows:
    case vk::kRightWindows:
      return true;
    default:
      return false;
  }
}

// AltGr is reported as right Alt with left Ctrl; what it types is text.
bool alt_alone(uint32_t state) {
  return (state & (control::kLeftAlt | control::kRightAlt)) != 0 &&
         (state & (control::kLeftCtrl | control::kRightCtrl)) == 0;
}

// A digit on the numeric pad: its own virtual key with Num Lock on, with it
// off the key it doubles as, unless that is the key of the same name apart
// from the pad.
bool numeric_pad_digit(const KeyEvent& event) {
  // With Num Lock off, 7 on the pad comes as kHome without kEnhanced, while the separate Home key
  // has that bit set and stays a named key.
  if (event.virtual_key >= vk::kNumpad0 && event.virtual_key <= vk::kNumpad9) return true;
  if (event.control & control::kEnhanced) return false;
  switch (event.virtual_key) {
    case vk::kInsert:
    case vk::kEnd:
    case vk::kDown:
    case vk::kNext:
    case vk::kLeft:
    case vk::kClear:
    case vk::kRight:
    case vk::kHome:
    case vk::kUp:
    case vk::kPrior:
      return true;
    default:
      return false;
  }
}

core::Key character_key(char16_t c) {
  if (c == core::kDelete) return core::Key::character(core::kBackspace);
  // Control characters pass unchanged, which is how a Ctrl-C reaches the callers as a character.
  if (c < 0x80) return core::Key::character(static_cast<uint8_t>(c));
  if (const auto code = core::cp437_code(c)) return core::Key::character(*code);
  return kRefused;
}

}  // namespace

// Left and right keys of a kind count once: Shift with both Ctrl keys gives 1 + 1 + 4 = 6.
int xterm_modifier(uint32_t state) {
  int number = core::kXtermUnmodified;
  if (state & control::kShift) number += 1;
  if (state & (control::kLeftAlt | control::kRightAlt)) number += 2;
  if (state & (control::kLeftCtrl | control::kRightCtrl)) number += 4;
  return number;
}

std::optional<core::Key> KeyTranslation::key_for(const KeyEvent& event) {
  // Must come before the test that drops releases. The flag is cleared even when the release
  // carries no character.
  if (event.virtual_key == vk::kMenu && !event.down) {
    if (std::exchange(pad_digits_, false) && event.character != 0)
      return character_key(event.character);
    return std::nullopt;
  }
  // Returns without touching pad_digits_, so Alt repeating while it is held does not lose the
  // digits.
  if (!event.down || is_modifier_or_lock(event.virtual_key)) return std::nullopt;
  // Alt with 1, 3, 0 on the pad gives nullopt three times; the release of Alt then brings the
  // character.
  if (alt_alone(event.control) && numeric_pad_digit(event)) {
    pad_digits_ = true;
    return std::nullopt;
  }
  pad_digits_ = false;
  if (event.virtual_key == vk::kCancel) return core::Key::character(core::kBreak);
  // The first half goes on to character_key, so a pair gives one key, not two.
  if (event.character >= 0xDC00 && event.character < 0xE000) return std::nullopt;
  for (const VirtualSequenceKey& named : kNamedKeys)
    if (named.virtual_key == event.virtual_key)
      return core::Key::extended_key(core::editor_key(named.key, xterm_modifier(event.control)));
  const bool alt = alt_alone(event.control);
  switch (event.virtual_key) {
    case vk::kReturn:
      return alt ? core::Key::extended_key(core::ExtendedKey::kAltEnter)
                 : core::Key::character(core::kEnter);
    case vk::kBack:
      return alt ? kRefused : core::Key::character(core::kBackspace);
    case vk::kTab:
      return alt || (event.control & control::kShift) ? kRefused : core::Key::character(core::kTab);
    case vk::kEscape:
      return core::Key::character(core::kEscape);
    default:
      break;
  }
  // AltGr leaves `alt` false, so the text it types gets past this.
  if (alt || event.character == 0) return kRefused;
  return character_key(event.character);
}

}  // namespace consoles::windows
