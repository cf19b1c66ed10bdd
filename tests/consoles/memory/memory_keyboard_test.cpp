/*
 * Checks that the scripted keyboard plays its queue in order, turning raw bytes into keys and
 * passing a queued break through the shared interruption.
 */
#include "consoles/memory/memory_keyboard.h"

#include <gtest/gtest.h>

#include "core/device/interruption.h"
#include "support/console_support.h"

namespace consoles::memory {
namespace {

using E = core::ExtendedKey;

TEST(MemoryKeyboardTest, PlaysKeysThenBytesThenReadsCtrlCForever) {
  core::Interruption interruption;
  consoles::memory::MemoryKeyboard keyboard(interruption, {core::extended(E::kIns)});
  // Seven bytes make four keys: ESC [ D is one Left, CR LF one Enter, and the last ESC stands
  // alone.
  keyboard.add_bytes("a\x1b[D\r\n\x1b");
  keyboard.add_break_signal();
  EXPECT_EQ(keyboard.read_key(), core::extended(E::kIns));
  EXPECT_EQ(keyboard.read_key(), core::character('a'));
  EXPECT_EQ(keyboard.read_key(), core::extended(E::kLeft));
  EXPECT_EQ(keyboard.read_key(), core::character(13));
  EXPECT_EQ(keyboard.read_key(), core::character(27));
  // The queued signal raises the break only when a read reaches it.
  EXPECT_FALSE(interruption.take_break());
  EXPECT_EQ(keyboard.read_key(), std::nullopt);
  EXPECT_TRUE(interruption.take_break());
  EXPECT_EQ(keyboard.remaining(), 0u);
  EXPECT_EQ(keyboard.read_key(), core::character(3));
  EXPECT_EQ(keyboard.read_key(), core::character(3));
}

}  // namespace
}  // namespace consoles::memory
