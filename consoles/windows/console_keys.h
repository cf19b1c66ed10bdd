#pragma once
// What the Windows console's key events mean to the line editor. Plain C++,
// so that it is tested natively: the numbers are Windows' own virtual-key
// codes and control-key bits, checked against <windows.h> where it is built.

#include <cstdint>
#include <optional>

#include "core/device/devices.h"

namespace consoles::windows {

// The fields of a KEY_EVENT_RECORD that say which key it was.
struct KeyEvent {
  bool down = true;
  uint16_t virtual_key = 0;
  char16_t character = 0;  // UTF-16 unit; 0 when the key types none
  uint32_t control = 0;    // dwControlKeyState
};

namespace vk {
inline constexpr uint16_t kCancel = 0x03;  // Ctrl-Break
inline constexpr uint16_t kBack = 0x08;
inline constexpr uint16_t kClear = 0x0C;  // 5 on the numeric pad, Num Lock off
inline constexpr uint16_t kTab = 0x09;
inline constexpr uint16_t kReturn = 0x0D;
inline constexpr uint16_t kShift = 0x10;
inline constexpr uint16_t kControl = 0x11;
inline constexpr uint16_t kMenu = 0x12;  // Alt
inline constexpr uint16_t kPause = 0x13;
inline constexpr uint16_t kCapital = 0x14;
inline constexpr uint16_t kEscape = 0x1B;
inline constexpr uint16_t kPrior = 0x21;
inline constexpr uint16_t kNext = 0x22;
inline constexpr uint16_t kEnd = 0x23;
inline constexpr uint16_t kHome = 0x24;
inline constexpr uint16_t kLeft = 0x25;
inline constexpr uint16_t kUp = 0x26;
inline constexpr uint16_t kRight = 0x27;
inline constexpr uint16_t kDown = 0x28;
inline constexpr uint16_t kInsert = 0x2D;
inline constexpr uint16_t kDelete = 0x2E;
inline constexpr uint16_t kLeftWindows = 0x5B;
inline constexpr uint16_t kRightWindows = 0x5C;
inline constexpr uint16_t kApps = 0x5D;
inline constexpr uint16_t kNumpad0 = 0x60;
inline constexpr uint16_t kNumpad9 = 0x69;
inline constexpr uint16_t kNumLock = 0x90;
inline constexpr uint16_t kScroll = 0x91;
}  // namespace vk

namespace control {
inline constexpr uint32_t kRightAlt = 0x0001;
inline constexpr uint32_t kLeftAlt = 0x0002;
inline constexpr uint32_t kRightCtrl = 0x0004;
inline constexpr uint32_t kLeftCtrl = 0x0008;
inline constexpr uint32_t kShift = 0x0010;
inline constexpr uint32_t kEnhanced = 0x0100;  // a key apart from the numeric pad's
}  // namespace control

// The terminals' modifier number for the modifier keys held (xterm's: 1,
// plus 1 for Shift, 2 for Alt, 4 for Ctrl), so that the editor's rules for
// modified keys are the same on every console.
int xterm_modifier(uint32_t control_state);

// The keys of the console's events, one event after another.
class KeyTranslation {
 public:
  // The key for the event; nullopt for events that are no key of their own:
  // a release, a modifier or lock key alone, the second half of a surrogate
  // pair, a digit of a character code typed on the numeric pad with Alt
  // held. That character comes with the Alt key's release, which carries
  // the last character typed otherwise (Wine's: the letter of Alt and a
  // letter), so it is taken only after such digits. Ctrl-Break, which
  // Wine's window gives as a key and no control event, is a break.
  std::optional<core::Key> key_for(const KeyEvent& event);

 private:
  bool pad_digits_ = false;  // typed since Alt went down
};

}  // namespace consoles::windows
