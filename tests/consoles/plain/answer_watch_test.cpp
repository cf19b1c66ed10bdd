#include "consoles/plain/answer_watch.h"

#include <gtest/gtest.h>

#include "consoles/memory/memory_keyboard.h"
#include "core/device/interruption.h"

namespace consoles::plain {
namespace {

// An answer runs from its first key to its Enter; a wait cut short by a
// signal reads no key and changes nothing.
TEST(AnswerWatch, AnAnswerRunsFromItsFirstKeyToItsEnter) {
  core::Interruption interruption;
  consoles::memory::MemoryKeyboard keys(interruption);
  keys.add(core::Key::character('4'));
  keys.add_break_signal();
  keys.add(core::Key::extended_key(core::ExtendedKey::kLeft));
  keys.add(core::Key::character(13));
  keys.add_break_signal();
  keys.add(core::Key::extended_key(core::ExtendedKey::kAltEnter));
  AnswerWatch watch(keys);
  EXPECT_FALSE(watch.answer_begun());
  for (bool begun : {true, true, true, false, false, true}) {
    watch.read_key();
    interruption.take_break();
    EXPECT_EQ(watch.answer_begun(), begun);
  }
}

}  // namespace
}  // namespace consoles::plain
