#include "console/plain/answer_watch.h"

#include <gtest/gtest.h>

#include "console/break_flag.h"
#include "console/memory/memory_keyboard.h"

namespace console {
namespace {

// An answer runs from its first key to its Enter; a wait cut short by a
// signal reads no key and changes nothing.
TEST(AnswerWatch, AnAnswerRunsFromItsFirstKeyToItsEnter) {
  MemoryKeyboard keys;
  keys.add(Key::character('4'));
  keys.add_break_signal();
  keys.add(Key::extended_key(ExtendedKey::kLeft));
  keys.add(Key::character(13));
  keys.add_break_signal();
  keys.add(Key::extended_key(ExtendedKey::kAltEnter));
  AnswerWatch watch(keys);
  EXPECT_FALSE(watch.answer_begun());
  for (bool begun : {true, true, true, false, false, true}) {
    watch.read_key();
    take_break();
    EXPECT_EQ(watch.answer_begun(), begun);
  }
}

}  // namespace
}  // namespace console
