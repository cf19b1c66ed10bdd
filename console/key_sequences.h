#pragma once
// The escape sequences terminals send for the cursor and editing keys, and
// what each key means to the line editor. Both key decoders read them from
// here: the plain one matches typed bytes against them, and the terminal binds
// them in ncurses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.h"

namespace console {

// The keys that send escape sequences, by the names on their caps. Every other
// such key (F-keys and the like) has no use and is refused.
enum class NamedKey { kUp, kDown, kRight, kLeft, kHome, kEnd, kIns, kDel, kPgUp, kPgDn };

struct KeySequence {
  std::string_view bytes;
  NamedKey key;
};

// What the keys send alone: the ANSI cursor keys, their application-mode
// forms, and the VT220 editing keys with the rxvt and Linux console numbers.
// The first sequence of each key is the one xterm puts a modifier into.
inline constexpr KeySequence kKeySequences[] = {
    {"\033[A", NamedKey::kUp},    {"\033[B", NamedKey::kDown},  {"\033[C", NamedKey::kRight},
    {"\033[D", NamedKey::kLeft},  {"\033OA", NamedKey::kUp},    {"\033OB", NamedKey::kDown},
    {"\033OC", NamedKey::kRight}, {"\033OD", NamedKey::kLeft},  {"\033[H", NamedKey::kHome},
    {"\033OH", NamedKey::kHome},  {"\033[1~", NamedKey::kHome}, {"\033[7~", NamedKey::kHome},
    {"\033[F", NamedKey::kEnd},   {"\033OF", NamedKey::kEnd},   {"\033[4~", NamedKey::kEnd},
    {"\033[8~", NamedKey::kEnd},  {"\033[2~", NamedKey::kIns},  {"\033[3~", NamedKey::kDel},
    {"\033[5~", NamedKey::kPgUp}, {"\033[6~", NamedKey::kPgDn},
};

// The key that sends exactly these bytes alone.
std::optional<NamedKey> named_key(std::string_view bytes);

// The xterm modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4.
inline constexpr int kUnmodified = 1;
inline constexpr int kShift = 2;
inline constexpr int kCtrl = 5;

// What the key with the modifier means to the line editor. Shift leaves a key
// as it is; Ctrl makes the editor's Ctrl keys; any other modifier makes a key
// the editor has no use for.
ExtendedKey editor_key(NamedKey key, int modifier);

// What xterm sends for the key with the modifier: CSI 1 ; m final, or
// CSI n ; m ~.
std::string modified_sequence(NamedKey key, int modifier);

// The application keypad's keys, ESC O final: Enter is code 13, the others
// the characters printed on them.
std::optional<uint8_t> keypad_code(uint8_t final);

// Esc followed by this byte is an Alt key: printable characters and
// Backspace. Alt keys produce no character and are refused.
inline bool is_alt_key(uint8_t second) {
  return (second >= 0x20 && second < 0x7F) || second == 0x7F;
}

}  // namespace console
