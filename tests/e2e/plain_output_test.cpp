// What plain mode writes on stdout, and when: the question before its answer
// is typed, and a failed write.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// A full device, and a standard output closed at start-up, which takes no
// output either.
TEST(PlainOutput, AFailedWriteEndsWithAMessageAndStatusOne) {
  struct Case {
    const char* redirection;
    const char* message;
  };
  for (const Case& c : {Case{">/dev/full", "rlcalc: write error: No space left on device\n"},
                        Case{">&-", "rlcalc: write error: Bad file descriptor\n"}}) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--printer", "none"}, {"--help"}, {"--version"}}) {
      const Outcome outcome =
          run_program(args, "\n120\n10\n60\n.8\nN\nN\n",
                      Launch{.shell_setup = std::string("exec ") + c.redirection});
      EXPECT_EQ(outcome.status, 1) << args[0] << c.redirection;
      EXPECT_EQ(outcome.err, c.message) << args[0] << c.redirection;
    }
  }
}

// A reader that has gone ends the program as SIGPIPE does, with 141 and
// nothing on stderr, as for the shell's other tools. The program starts only
// once the reader has closed its end: its input is a FIFO opened after that.
TEST(PlainOutput, AClosedPipeEndsAsSigpipeDoes) {
  char folder[] = "/tmp/rlcalc-pipe-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  ASSERT_EQ(mkfifo((dir + "/in").c_str(), 0600), 0);
  const std::string command =
      "bash -c '\"$0\" --printer none <\"$1/in\" 2>\"$1/err\" | "
      "{ exec <&-; printf \"\\n120\\n\" >\"$1/in\"; }; "
      "echo \"${PIPESTATUS[0]}\" >\"$1/status\"' " RLCALC_BINARY " " +
      dir;
  // As from a shell: SIGPIPE at its default, which other tests here ignore.
  const auto previous = std::signal(SIGPIPE, SIG_DFL);
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::signal(SIGPIPE, previous);
  EXPECT_EQ(read_file(dir + "/status"), "141\n");
  EXPECT_EQ(read_file(dir + "/err"), "");
  for (const char* name : {"/in", "/err", "/status"}) std::remove((dir + name).c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace e2e
