/*
 * Maps one Windows console key event to a key of the program, or to nothing. key_for first drops
 * events that are no key press of their own, then tries the named keys, then the few keys with a
 * fixed meaning, and only then the typed character. A press that has no meaning here still yields
 * a key, kRefused, whereas nullopt makes the event vanish.
 */
#include "console/windows/console_keys.h"

#include "console/cp437.h"
#include "console/keys/key_sequences.h"

namespace console::windows {
namespace {

constexpr Key kRefused = Key::extended_key(ExtendedKey::kOther);

struct VirtualSequenceKey {
  uint16_t virtual_key;
  SequenceKey key;
};
constexpr VirtualSequenceKey kNamedKeys[] = {
    {vk::kUp, SequenceKey::kUp},       {vk::kDown, SequenceKey::kDown},
    {vk::kRight, SequenceKey::kRight}, {vk::kLeft, SequenceKey::kLeft},
    {vk::kHome, SequenceKey::kHome},   {vk::kEnd, SequenceKey::kEnd},
    {vk::kInsert, SequenceKey::kIns},  {vk::kDelete, SequenceKey::kDel},
    {vk::kPrior, SequenceKey::kPgUp},  {vk::kNext, SequenceKey::kPgDn},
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
    case vk::kCancel:
      return true;
    default:
      return false;
  }
}

// AltGr is reported as right Alt with left Ctrl; what it types is text.
bool alt_alone(uint32_t state) {
  // Either Ctrl cancels Alt, so a real Ctrl+Alt chord is treated as text just like AltGr.
  return (state & (control::kLeftAlt | control::kRightAlt)) != 0 &&
         (state & (control::kLeftCtrl | control::kRightCtrl)) == 0;
}

// The terminals' modifier number, so that the editor's rules for modified
// keys are the same on every platform.
int modifier(uint32_t state) {
  // Left and right keys of a kind count once: Shift with both Ctrl keys adds 1 + 4, five above the
  // unmodified number.
  int number = kXtermUnmodified;
  if (state & control::kShift) number += 1;
  if (state & (control::kLeftAlt | control::kRightAlt)) number += 2;
  if (state & (control::kLeftCtrl | control::kRightCtrl)) number += 4;
  return number;
}

Key character_key(char16_t c) {
  // Must precede the ASCII test, which would pass the code through as a character.
  if (c == kDelete) return Key::character(kBackspace);
  if (c < 0x80) return Key::character(static_cast<uint8_t>(c));
  if (c >= 0xD800 && c < 0xE000) return kRefused;  // outside code page 437 in any case
  if (const auto code = cp437_code(c)) return Key::character(*code);
  return kRefused;
}

}  // namespace

std::optional<Key> key_for(const KeyEvent& event) {
  if (!event.down) {
    // A character typed as Alt plus digits on the keypad arrives with the release of Alt, the one
    // release that counts.
    if (event.virtual_key == vk::kMenu && event.character != 0)
      return character_key(event.character);
    return std::nullopt;
  }
  if (is_modifier_or_lock(event.virtual_key)) return std::nullopt;
  // The second half of a surrogate pair is dropped because the first was already refused: U+1F600
  // arrives as D83D and DE00 and gives one refused key, not two.
  if (event.character >= 0xDC00 && event.character < 0xE000) return std::nullopt;
  // Searched before Alt is looked at, since editor_key receives Alt as part of the modifier
  // number.
  for (const VirtualSequenceKey& named : kNamedKeys)
    if (named.virtual_key == event.virtual_key)
      return Key::extended_key(editor_key(named.key, modifier(event.control)));
  const bool alt = alt_alone(event.control);
  switch (event.virtual_key) {
    case vk::kReturn:
      return alt ? Key::extended_key(ExtendedKey::kAltEnter) : Key::character(kEnter);
    case vk::kBack:
      return alt ? kRefused : Key::character(kBackspace);
    case vk::kTab:
      // Ctrl is not tested here, so Ctrl+Tab gives a plain Tab.
      return alt || (event.control & control::kShift) ? kRefused : Key::character(kTab);
    case vk::kEscape:
      return Key::character(kEscape);
    default:
      break;
  }
  // Keys that type nothing, such as F1, carry character 0 and end here.
  if (alt || event.character == 0) return kRefused;
  return character_key(event.character);
}

}  // namespace console::windows
