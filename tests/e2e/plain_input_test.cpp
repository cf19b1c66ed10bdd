// What plain mode makes of answers that hold characters the screen cannot
// show, sent through a pipe: each stands in as one block, so the answer is
// asked again instead of being read as another number.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "e2e/program.h"

namespace e2e {
namespace {

const std::string kVoltage = "ENTER AC RMS VOLTAGE? ";
const std::string kBlock = "\xe2\x96\xa0";  // the stand-in, as the transcript writes it

struct AnswerCase {
  std::string typed;  // the answer to the voltage question
  std::string shown;  // as the transcript shows it
  bool asked_again;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.typed);
}

class PlainAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(PlainAnswer, ShowsWhatWasTakenAndAsksAgainUnlessANumber) {
  const AnswerCase& c = GetParam();
  const Outcome outcome = run_program({"--printer", "none"}, "\n" + c.typed + "\n");
  // The transcript cuts the blank after the last question's "?".
  const std::string next =
      c.asked_again ? "?Redo from start\nENTER AC RMS VOLTAGE?" : "ENTER AC RMS CURRENT?";
  EXPECT_NE(outcome.out.find(kVoltage + c.shown + "\n" + next), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.status, 130);  // the end of input is a break
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PlainAnswer,
    testing::Values(AnswerCase{"1\xe2\x82\xac"
                               "2",
                               "1" + kBlock + "2", true},      // 1€2
                    AnswerCase{"\xe2\x82\xac", kBlock, true},  // € alone
                    AnswerCase{"\xd9\xa3", kBlock, true},      // Arabic-Indic three
                    AnswerCase{"1\xff\xfe"
                               "2",
                               "1" + kBlock + kBlock + "2", true},  // not UTF-8
                    AnswerCase{"1\xe2\x82", "1" + kBlock, true},    // cut off at the end
                    AnswerCase{std::string("12\0"
                                           "0",
                                           4),
                               "120", false},                    // a NUL is ignored
                    AnswerCase{"\xc3\xa9", "\xc3\xa9", true}));  // é, a screen character

}  // namespace
}  // namespace e2e
