/*
 * Checks the order in which a MemoryKeyboard plays its queue: the constructor's keys, then decoded
 * bytes, then a break signal, and after these Ctrl-C on further reads.
 */
#include "console/memory/memory_keyboard.h"

#include <gtest/gtest.h>

#include "console/break_flag.h"
#include "support/console_support.h"

namespace console {
namespace {

using E = ExtendedKey;

TEST(MemoryKeyboardTest, PlaysKeysThenBytesThenReadsCtrlCForever) {
  MemoryKeyboard keyboard({extended(E::kIns)});
  keyboard.add_bytes("a\x1b[D\r\n\x1b");
  keyboard.add_break_signal();
  EXPECT_EQ(keyboard.read_key(), extended(E::kIns));
  EXPECT_EQ(keyboard.read_key(), character('a'));
  EXPECT_EQ(keyboard.read_key(), extended(E::kLeft));
  EXPECT_EQ(keyboard.read_key(), character(13));
  EXPECT_EQ(keyboard.read_key(), character(27));
  // The break is not pending until a read reaches it; that read returns no key.
  EXPECT_FALSE(take_break());
  EXPECT_EQ(keyboard.read_key(), std::nullopt);
  EXPECT_TRUE(take_break());
  EXPECT_EQ(keyboard.remaining(), 0u);
  EXPECT_EQ(keyboard.read_key(), character(3));
  EXPECT_EQ(keyboard.read_key(), character(3));
}

}  // namespace
}  // namespace console
