// The dialogue run from start to farewell on in-memory devices, and the
// program's variables it leaves behind.

#include "calculator/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calculator/places.h"
#include "calculator/state.h"
#include "consoles/memory/memory_devices.h"
#include "consoles/memory/memory_keyboard.h"
#include "core/output/output.h"
#include "support/single_values.h"

namespace calculator {
namespace {

using arith::num;
using arith::Single;

// Runs the dialogue on the keys; when they end at a question, the end of
// input is a break there.
State run(std::string_view keys) {
  core::Interruption interruption;
  consoles::memory::MemoryKeyboard keyboard(interruption);
  keyboard.add_bytes(keys);
  core::SilentSpeaker speaker;
  consoles::memory::MemoryDisplay display;
  consoles::memory::MemoryPrinter printer;
  core::Screen screen(80, speaker);
  core::Output out(screen, printer, interruption);
  core::LineInput input(out, keyboard, display, speaker, interruption);
  State state;
  try {
    run_dialogue(state, out, input);
  } catch (const core::BreakRequested&) {
  }
  return state;
}

// The worked example, with a power factor above 1 asked again: the pause
// leaves its counter at 9500, the last answers stay, and the place is the
// farewell's.
TEST(Dialogue, LeavesTheVariablesOfTheLastPass) {
  const State s = run("\n120\n10\n60\n2\n.8\nN\nn\n");
  EXPECT_EQ(s.pause_counter, Single::from_integer(9500));
  EXPECT_EQ(s.tab_column, Single::from_integer(18));
  EXPECT_EQ(s.continue_answer, "");
  EXPECT_EQ(s.voltage, num(120));
  EXPECT_EQ(s.frequency, num(60));
  EXPECT_EQ(s.power_factor, num(0.8f));
  EXPECT_EQ(s.resistance, num(9.6f));
  EXPECT_EQ(s.power_watts, num(960));
  EXPECT_EQ(s.printout_answer, "N");
  EXPECT_EQ(s.repeat_answer, "n");
  EXPECT_EQ(s.place, place_offset(Place::kFarewell));
}

// A break at a question leaves the place at that question, also when the
// question is asked again.
TEST(Dialogue, ABreakAtEachQuestionIsAtThatQuestionsPlace) {
  const struct {
    std::string_view keys;
    Place question;
  } cases[] = {
      {"", Place::kContinueQuestion},
      {"\n", Place::kVoltageQuestion},
      {"\n120\n", Place::kCurrentQuestion},
      {"\n120\n10\n", Place::kFrequencyQuestion},
      {"\n120\n10\n60\n", Place::kPowerFactorQuestion},
      {"\n120\n10\n60\n2\n", Place::kPowerFactorQuestion},
      {"\n120\n10\n60\n.8\n", Place::kPrintoutQuestion},
      {"\n120\n10\n60\n.8\nx\n", Place::kPrintoutQuestion},
      {"\n120\n10\n60\n.8\nN\n", Place::kRepeatQuestion},
      {"\n120\n10\n60\n.8\nN\nx\n", Place::kRepeatQuestion},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_location(run(c.keys).place), format_location(place_offset(c.question)))
        << ::testing::PrintToString(std::string(c.keys));
  }
}

}  // namespace
}  // namespace calculator
