#include "core/device/interruption.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// A wait other than for a key asks the console to look for a Ctrl-C typed
// meanwhile before it goes on waiting.
TEST(Interruption, AWaitLooksForABreakTypedMeanwhile) {
  class TypedCtrlC : public Interruption {
   public:
    int looks = 0;
    bool typed = false;

   protected:
    void look_for_break() override {
      ++looks;
      if (typed) post_break();
    }
  } interruption;
  EXPECT_FALSE(interruption.wait_cut_short());
  interruption.typed = true;
  EXPECT_TRUE(interruption.wait_cut_short());
  EXPECT_EQ(interruption.looks, 2);
  EXPECT_TRUE(interruption.take_break());
  EXPECT_FALSE(interruption.break_pending());
}

// A request to end cuts a wait short too, and stays pending once asked for.
TEST(Interruption, ARequestToEndStaysPending) {
  Interruption interruption;
  interruption.post_termination(15);
  EXPECT_TRUE(interruption.wait_cut_short());
  EXPECT_EQ(interruption.pending_termination(), 15);
  EXPECT_EQ(interruption.pending_termination(), 15);
  EXPECT_FALSE(interruption.take_break());
}

}  // namespace
}  // namespace core
