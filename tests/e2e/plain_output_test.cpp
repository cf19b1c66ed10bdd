// What plain mode writes on stdout, and when: the question before its answer
// is typed, and a failed write.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/program.h"

namespace e2e {
namespace {

TEST(PlainOutput, TheQuestionShowsBeforeItsAnswerIsTyped) {
  // Each answer is sent only once its question has come through the pipe.
  const Outcome outcome =
      run_program({"--printer", "none"}, "",
                  Launch{.replies = {{"CONTINUE?", "\n"},
                                     {"ENTER AC RMS VOLTAGE?", "120\n"},
                                     {"ENTER AC RMS CURRENT?", "10\n"},
                                     {"IN HERTZ?", "60\n"},
                                     {"FACTOR (<=1)?", ".8\n"},
                                     {"(Y OR N)?", "N\n"},
                                     {"ANOTHER CALCULATION? (Y OR N)?", "N\n"}}});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, fixture("worked_example.out"));
}

TEST(PlainOutput, AFailedWriteEndsWithAMessageAndStatusOne) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--printer", "none"}, {"--help"}, {"--version"}}) {
    const Outcome outcome =
        run_program(args, "\n120\n10\n60\n.8\nN\nN\n", Launch{.shell_setup = "exec >/dev/full"});
    EXPECT_EQ(outcome.status, 1) << args[0];
    EXPECT_EQ(outcome.err, "rlcalc: write error: No space left on device\n") << args[0];
  }
}

}  // namespace
}  // namespace e2e
