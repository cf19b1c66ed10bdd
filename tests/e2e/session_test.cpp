// The whole program through a pipe: transcripts, reports and exit statuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "calculator/places.h"
#include "e2e/program.h"
#include "frame/options.h"

namespace e2e {
namespace {

struct TranscriptCase {
  const char* name;  // fixtures/<name>.in and <name>.out
  int status;
};

void PrintTo(const TranscriptCase& c, std::ostream* os) {
  *os << c.name;
}

class Transcript : public testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, MatchesFixtureByteForByte) {
  const TranscriptCase& c = GetParam();
  const Outcome outcome = run_program({"--printer", "none"}, fixture(std::string(c.name) + ".in"));
  EXPECT_EQ(outcome.out, fixture(std::string(c.name) + ".out"));
  EXPECT_EQ(outcome.status, c.status);
  EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, Transcript,
    testing::Values(TranscriptCase{"worked_example", 0}, TranscriptCase{"second_pass", 0},
                    TranscriptCase{"refusals", 0}, TranscriptCase{"power_factor_repeat", 0},
                    TranscriptCase{"redo_overflow", 0}, TranscriptCase{"division_by_zero", 11},
                    TranscriptCase{"end_of_input", 130}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorReport, LocationIsTwoGroupsOfFourHexDigits) {
  const Outcome outcome = run_program({"--printer", "none"}, fixture("division_by_zero.in"));
  EXPECT_THAT(outcome.out,
              testing::ContainsRegex("\nDivision by zero at address [0-9A-F]{4}:[0-9A-F]{4}\n$"));
}

TEST(ErrorReport, EachCallingPlaceHasItsOwnLocation) {
  const auto location = [](const std::string& input) {
    const std::string out = run_program({"--printer", "none"}, input).out;
    return out.substr(out.rfind("address ") + 8);
  };
  const std::string places[] = {
      location("\n120\n0\n60\n.8\n"),    // the division by the current
      location("\n120\n10\n0\n.8\n"),    // the division by the frequency
      location("\n120\n10\n60\n-2\n"),   // the square root
      location("\n1e37\n10\n60\n.8\n"),  // the voltage times 100
  };
  for (std::size_t i = 0; i < std::size(places); ++i)
    for (std::size_t j = i + 1; j < std::size(places); ++j) EXPECT_NE(places[i], places[j]);
  // The same call gives the same place, whatever its error and values.
  EXPECT_EQ(places[0], location("\n0\n0\n1\n1\n"));
  EXPECT_EQ(places[0], location("\n1e30\n1e-10\n60\n.8\n"));
}

TEST(Signals, TerminationAtAQuestionKeepsTheTranscriptWhole) {
  for (const int signal :
       {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGRTMIN}) {
    const Outcome outcome =
        run_program({"--printer", "none"}, "\n12",
                    Launch{.signal_after = SignalAfter{"PRESS ANY KEY TO CONTINUE?\n", signal}});
    EXPECT_EQ(outcome.status, 128 + signal) << strsignal(signal);
    EXPECT_THAT(outcome.out,
                testing::EndsWith("AC SERIES CIRCUIT\n\n\n\nENTER AC RMS VOLTAGE? 12\n"))
        << strsignal(signal);
  }
}

TEST(Signals, AnInterruptFromOutsideIsABreak) {
  const Outcome outcome =
      run_program({"--printer", "none"}, "\n12",
                  Launch{.signal_after = SignalAfter{"PRESS ANY KEY TO CONTINUE?\n", SIGINT}});
  EXPECT_EQ(outcome.status, 130);
  EXPECT_THAT(outcome.out, testing::EndsWith("ENTER AC RMS VOLTAGE? 12\n*Break*\n"));
}

// Waiting for a printer that takes nothing (a FIFO nobody reads), the program
// ends on SIGTERM at once, through the same end, instead of after the
// printer's time-out with its error report. The Y goes once its question is
// out, so the signal comes while the printer is waited for.
TEST(Signals, TerminationCutsAPrinterWaitShort) {
  char folder[] = "/tmp/rlcalc-fifo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string fifo = std::string(folder) + "/printer";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Outcome outcome = run_program({"--printer", fifo}, "\n120\n10\n60\n.8\n",
                                      Launch{.signal_after = SignalAfter{"(Y OR N)?", SIGTERM},
                                             .replies = {{"(Y OR N)?", "Y\nN\n"}}});
  std::remove(fifo.c_str());
  rmdir(folder);
  EXPECT_EQ(outcome.status, 128 + SIGTERM);
  EXPECT_THAT(outcome.out, testing::EndsWith("WOULD YOU LIKE A PRINTOUT (Y OR N)? Y\n"));
}

// A signal that ends the program while it waits for a print command ends the
// command and whatever it started: nothing of the job is left running.
TEST(Signals, TerminationDuringAPrintWaitEndsTheJob) {
  char folder[] = "/tmp/rlcalc-job-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string group_file = std::string(folder) + "/group";
  for (const int signal : {SIGQUIT, SIGUSR1, SIGTERM}) {
    std::remove(group_file.c_str());
    const Outcome outcome =
        run_program({"--printer", "|cat >/dev/null; echo $$ >" + group_file + "; sleep 30 & wait"},
                    "\n120\n10\n60\n.8\n",
                    Launch{.signal_after = SignalAfter{"(Y OR N)?", signal},
                           .replies = {{"(Y OR N)?", "Y\nN\n"}}});
    EXPECT_EQ(outcome.status, 128 + signal) << strsignal(signal);
    const pid_t group = std::atoi(read_file(group_file).c_str());
    ASSERT_GT(group, 0) << strsignal(signal) << ": the job never started";
    // The processes killed may take a moment to be reaped.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
      gone = kill(-group, 0) != 0 && errno == ESRCH;
      if (!gone) usleep(10 * 1000);
    }
    EXPECT_TRUE(gone) << strsignal(signal) << ": the print job is still running";
    if (!gone) kill(-group, SIGKILL);
  }
  std::remove(group_file.c_str());
  rmdir(folder);
}

class Report : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/rlcalc-report-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_;
};

TEST_F(Report, PrintsThirtyOneLinesByteForByte) {
  const Outcome outcome = run_program({"--printer", path_}, "\n120\n10\n60\n.8\nY\nN\n");
  EXPECT_EQ(read_file(path_), fixture("worked_example.report"));
  EXPECT_EQ(outcome.status, 0);
  // Nothing of the report shows on the screen: the repeat question follows at once.
  EXPECT_THAT(outcome.out, testing::HasSubstr("(Y OR N)? Y\n\n\nANOTHER CALCULATION?"));
}

// A closed stdout is not handed to the report file, which opens first: the
// transcript would go onto paper. The transcript's write fails instead.
TEST_F(Report, AClosedStandardOutputDoesNotBecomeTheReportFile) {
  const Outcome outcome = run_program({"--printer", path_}, "\n120\n10\n60\n.8\nY\nN\n",
                                      Launch{.shell_setup = "exec >&-"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(read_file(path_), fixture("worked_example.report"));
}

TEST_F(Report, StoresTheAnswerAsEditedWithEscapeSequences) {
  // 12, Left, Ins, 5: the voltage is 152. Then 10, Home (refused), End, Backspace, 0.
  const Outcome outcome = run_program({"--printer", path_},
                                      "\n12\x1b[D\x1b[2~5\r\n10\x1b[H\x1b[F\x7f"
                                      "0\n60\n.8\nY\nN\n");
  EXPECT_THAT(outcome.out,
              testing::HasSubstr("ENTER AC RMS VOLTAGE? 152\nENTER AC RMS CURRENT? 10\n"));
  EXPECT_THAT(read_file(path_), testing::HasSubstr("     INPUT VOLTAGE WAS  152  VOLTS RMS\r\n"));
}

TEST_F(Report, TwoReportsFollowEachOtherWithNothingBetween) {
  run_program({"--printer", path_}, "\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\ny\nN\n");
  const std::string one = fixture("worked_example.report");
  EXPECT_EQ(read_file(path_), one + one);
}

TEST(ReportFailure, NoPrinterEndsWithDeviceUnavailable) {
  const Outcome outcome = run_program({"--printer", "none"}, "\n120\n10\n60\n.8\nY\n");
  EXPECT_THAT(outcome.out,
              testing::ContainsRegex("\n\nDevice Unavailable at address [0-9A-F:]{9}\n$"));
  EXPECT_EQ(outcome.status, 68);
}

// The report goes to the device whole, at its end: its failure shows at the
// next question, at the report's last line.
TEST(ReportFailure, FullDeviceEndsWithOutOfPaper) {
  const Outcome outcome = run_program({"--printer", "/dev/full"}, "\n120\n10\n60\n.8\nY\n");
  EXPECT_THAT(outcome.out,
              testing::EndsWith("ANOTHER CALCULATION? (Y OR N)?\nOut of Paper at address " +
                                calculator::format_location(
                                    calculator::place_offset(calculator::report_line_place(31))) +
                                "\n"));
  EXPECT_EQ(outcome.status, 27);
}

TEST(CommandLine, BadOptionGivesUsageAndStatusTwo) {
  for (const char* bad : {"--bogus", "-x", "extra"}) {
    const Outcome outcome = run_program({bad}, "");
    EXPECT_EQ(outcome.status, 2) << bad;
    EXPECT_THAT(outcome.err, testing::HasSubstr("usage: rlcalc")) << bad;
    EXPECT_EQ(outcome.out, "") << bad;
  }
  EXPECT_EQ(run_program({"--printer"}, "").status, 2);
}

TEST(CommandLine, HelpAndVersion) {
  const Outcome help = run_program({"--help"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, testing::HasSubstr("--printer TARGET"));
  EXPECT_THAT(help.out, testing::HasSubstr("Exit status"));
  const Outcome version = run_program({"-V"}, "");
  EXPECT_EQ(version.out, frame::kVersionText);
  EXPECT_THAT(version.out, testing::MatchesRegex(
                               "rlcalc [0-9]+\\.[0-9]+([~+]git[0-9]{8}\\.[0-9]+\\.[0-9a-f]+)?\n"));
}

}  // namespace
}  // namespace e2e
