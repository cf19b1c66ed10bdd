#pragma once
// The escape sequences terminals send for the cursor and editing keys, and
// what each key means to the line editor. The byte decoder (key_decoder.h)
// matches typed bytes against them, and the terminal binds them in ncurses.

#include <optional>
#include <string>
#include <string_view>

#include "core/device/devices.h"

namespace core {

// The keys that send escape sequences, by the names on their caps. Every other
// such key (F-keys and the like) has no use and is refused.
enum class SequenceKey { kUp, kDown, kRight, kLeft, kHome, kEnd, kIns, kDel, kPgUp, kPgDn };

struct KeySequence {
  std::string_view bytes;
  SequenceKey key;
};

// What the keys send alone: the ANSI cursor keys, their application-mode
// forms, and the VT220 editing keys with the rxvt and Linux console numbers.
// The first sequence of each key is the one xterm puts a modifier into.
inline constexpr KeySequence kKeySequences[] = {
    {"\033[A", SequenceKey::kUp},    {"\033[B", SequenceKey::kDown},
    {"\033[C", SequenceKey::kRight}, {"\033[D", SequenceKey::kLeft},
    {"\033OA", SequenceKey::kUp},    {"\033OB", SequenceKey::kDown},
    {"\033OC", SequenceKey::kRight}, {"\033OD", SequenceKey::kLeft},
    {"\033[H", SequenceKey::kHome},  {"\033OH", SequenceKey::kHome},
    {"\033[1~", SequenceKey::kHome}, {"\033[7~", SequenceKey::kHome},
    {"\033[F", SequenceKey::kEnd},   {"\033OF", SequenceKey::kEnd},
    {"\033[4~", SequenceKey::kEnd},  {"\033[8~", SequenceKey::kEnd},
    {"\033[2~", SequenceKey::kIns},  {"\033[3~", SequenceKey::kDel},
    {"\033[5~", SequenceKey::kPgUp}, {"\033[6~", SequenceKey::kPgDn},
};

// The key that sends exactly these bytes alone.
std::optional<SequenceKey> sequence_key(std::string_view bytes);

// The modifier parameter of xterm's sequences: 1 plus Shift 1, Alt 2, Ctrl 4.
inline constexpr int kXtermUnmodified = 1;
inline constexpr int kXtermShift = 2;
inline constexpr int kXtermCtrl = 5;

// What the key with the modifier means to the line editor. Shift leaves a key
// as it is; Ctrl makes the editor's Ctrl keys; any other modifier makes a key
// the editor has no use for.
ExtendedKey editor_key(SequenceKey key, int modifier);

// What xterm sends for the key with the modifier: CSI 1 ; m final, or
// CSI n ; m ~.
std::string modified_sequence(SequenceKey key, int modifier);

}  // namespace core
