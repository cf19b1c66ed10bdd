/*
 * Runs the whole session on the screen: title, pause, introduction, then rounds of questions,
 * computation, results and an optional printout until the user declines another. The state carries
 * everything between the steps: answers are stored there, compute_circuit reads them and adds its
 * results, and the display and the report read those. Each step also records its place there
 * before it acts. No error is caught here, so one raised in a round ends the dialogue.
 */
#include "calculator/dialogue.h"

#include <array>
#include <string_view>

#include "calculator/compute.h"
#include "calculator/places.h"
#include "calculator/report.h"
#include "calculator/texts.h"

namespace calculator {

using arith::Single;
using core::AfterPrint;

namespace {

constexpr std::array<std::string_view, 5> kIntroduction = {
    "    THIS PROGRAM WILL ASCERTAIN THE NEEDED",
    "     VALUES FOR INDUCTANCE AND RESISTANCE",
    "    FOR KNOWN VALUES OF VOLTAGE, CURRENT,",
    "     FREQUENCY, AND POWER FACTOR FOR AN",
    "             AC SERIES CIRCUIT",
};

enum class Answer { kYes, kNo, kOther };

Answer yes_or_no(const std::string& answer) {
  if (core::compare_strings(answer, "Y") == 0 || core::compare_strings(answer, "y") == 0)
    return Answer::kYes;
  if (core::compare_strings(answer, "N") == 0 || core::compare_strings(answer, "n") == 0)
    return Answer::kNo;
  return Answer::kOther;
}

class Dialogue {
 public:
  // Keeps references only, so the state, output and input must outlive the object.
  Dialogue(State& state, core::Output& out, core::LineInput& input)
      : state_(state), out_(out), input_(input) {}

  void run() {
    start_screen();
    pause();
    blank_lines(6);
    at(Place::kContinueQuestion);
    state_.continue_answer = input_.ask_string("PRESS ANY KEY TO CONTINUE");
    at(Place::kIntroduction);
    out_.clear_screen();
    for (std::string_view line : kIntroduction) tabbed_line(line);
    // A round starts by overwriting the values of the one before, and the results are shown before
    // the printout is offered.
    do {
      ask_values();
      compute_circuit(state_);
      show_results();
      printout_question();
    } while (another_calculation());
    at(Place::kFarewell);
    screen().print("GOODBYE", AfterPrint::kLineEnd);
  }

 private:
  // Each statement of the dialogue is reported at its first call.
  void at(Place place) { Statement(state_.place, place).next_call(); }

  // Called at the start of a line to make the screen the target again, since print_report is
  // handed the same output; the rest of the line goes straight to out_.
  core::Output& screen() {
    out_.select_screen();
    return out_;
  }

  void blank_lines(int count) {
    for (int i = 0; i < count; ++i) screen().print("", AfterPrint::kLineEnd);
  }

  void tabbed_line(std::string_view text) {
    screen().tab(state_.tab_column);
    out_.print(text, AfterPrint::kLineEnd);
  }

  void start_screen() {
    at(Place::kColours);
    out_.set_colours(15, 1, 4);
    at(Place::kClear);
    out_.clear_screen();
    blank_lines(3);
    // Must be set before the first tabbed_line, which reads it; the title box, the introduction
    // and the inductor line share this column.
    state_.tab_column = Single::from_integer(18);
    at(Place::kTitleBox);
    for (std::string_view row : kTitleBox) tabbed_line(row);
  }

  // A counted busy loop: it always leaves at 9500, never at the bound.
  void pause() {
    at(Place::kPause);
    // The equality test is reliable because the counter takes whole numbers far below 2^24, which
    // a Single holds exactly. It counts 1, 2, 3 and so on, and still holds 9500 afterwards.
    const Single one = Single::from_integer(1);
    const Single leave_at = Single::from_integer(9500);
    const Single bound = Single::from_integer(10000);
    for (state_.pause_counter = one; state_.pause_counter <= bound;
         state_.pause_counter = state_.pause_counter + one)
      if (state_.pause_counter == leave_at) break;
  }

  void ask_values() {
    blank_lines(3);
    at(Place::kVoltageQuestion);
    state_.voltage = input_.ask_number("ENTER AC RMS VOLTAGE");
    at(Place::kCurrentQuestion);
    state_.current = input_.ask_number("ENTER AC RMS CURRENT");
    at(Place::kFrequencyQuestion);
    state_.frequency = input_.ask_number("ENTER OPERATING FREQUENCY IN HERTZ");
    // Only the power factor is checked and asked again: 1.2 repeats the question, while 1 and 0.8
    // go on. The other three are taken as entered, so a zero current or frequency shows up as
    // error 11 in compute_circuit.
    do {
      at(Place::kPowerFactorQuestion);
      state_.power_factor = input_.ask_number("ENTER DESIRED POWER FACTOR (<=1)");
      at(Place::kPowerFactorTest);
    } while (!power_factor_accepted(state_.power_factor));
  }

  void show_results() {
    at(Place::kResults);
    blank_lines(3);
    screen().print("THE REQUIRED RESISTOR VALUE IS ");
    out_.print(state_.resistance);
    out_.print(" OHMS AT ");
    out_.print(state_.power_watts);
    out_.print(" WATTS", AfterPrint::kLineEnd);
    blank_lines(1);
    screen().print("THE REQUIRED REACTIVE VALUE IS ");
    out_.print(state_.reactance);
    out_.print(" OHMS", AfterPrint::kLineEnd);
    screen().print("WHICH AT ");
    out_.print(state_.frequency);
    out_.print(" HERTZ REQUIRES AN INDUCTOR OF ", AfterPrint::kLineEnd);
    screen().tab(state_.tab_column);
    out_.print(state_.inductance_millihenrys);
    out_.print(" mHENRYS", AfterPrint::kLineEnd);
  }

  // Asks until the answer is one of Y, y, N and n; any other shows the
  // refusal and asks again. True for Y or y.
  bool yes(Place question, Place test, std::string_view prompt, std::string_view refusal,
           std::string& answer) {
    // The answer refers to a field of the state, so a refused reply is stored too, until the next
    // one replaces it. The loop has no limit on tries.
    for (;;) {
      blank_lines(2);
      at(question);
      answer = input_.ask_string(prompt);
      at(test);
      const Answer kind = yes_or_no(answer);
      if (kind != Answer::kOther) return kind == Answer::kYes;
      screen().print(refusal, AfterPrint::kLineEnd);
    }
  }

  void printout_question() {
    // The report is made from the state as this round left it, so it has to come before the next
    // round's questions.
    if (yes(Place::kPrintoutQuestion, Place::kPrintoutTest, "WOULD YOU LIKE A PRINTOUT (Y OR N)",
            "ENTER Y OR N ONLY", state_.printout_answer))
      print_report(state_, out_);
  }

  bool another_calculation() {
    // False ends the loop in run and leads to the farewell.
    return yes(Place::kRepeatQuestion, Place::kRepeatTest, "ANOTHER CALCULATION? (Y OR N)",
               "USE Y OR N ONLY", state_.repeat_answer);
  }

  State& state_;
  core::Output& out_;
  core::LineInput& input_;
};

}  // namespace

void run_dialogue(State& state, core::Output& out, core::LineInput& input) {
  // The temporary lives until run returns or throws; what it recorded stays in the caller's state.
  Dialogue(state, out, input).run();
}

}  // namespace calculator
