// Printing through the real program: a print job per report and its
// failures, reasons on stderr, file-size limits, the default printer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "calculator/places.h"
#include "e2e/program.h"

namespace e2e {
namespace {

// Answers for one full dialogue: a key to start, 120 volts, 10 amperes, 60 hertz, a power factor
// of .8, Y for the printout, N for another calculation.
constexpr const char* kOneReport = "\n120\n10\n60\n.8\nY\nN\n";

// Gives each test a temporary folder of its own, so report files, logs and pid files of one test
// cannot be found by another. TearDown removes the folder with whatever the programs left in it.
class Printing : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the name has to be a writable string and not a
    // temporary.
    std::string name = (std::filesystem::temp_directory_path() / "rlcalc-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    // Set only once the folder exists: after a failed mkdtemp the path stays empty, and TearDown
    // has nothing to remove.
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  // Runs in the folder, without lp on PATH unless the folder has one.
  std::string in_dir(const std::string& more = "") const {
    // The unset comes before the caller's own commands, so those can still export a printer of
    // their own. Because of the cd, the program and any file named in the arguments need absolute
    // paths.
    return "cd '" + dir_.string() + "' && PATH='" + dir_.string() + "' && unset RLCALC_PRINTER\n" +
           more;
  }

  std::filesystem::path dir_;
};

TEST_F(Printing, EachReportIsAPrintJobOfItsOwn) {
  const std::string log = path("jobs");
  // The marker is written once for each run of the command. One job for both reports would leave
  // the two reports side by side with a single marker at the end.
  const Outcome outcome = run_program({"--printer", "|cat >>" + log + "; echo JOB DONE >>" + log},
                                      "\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\nY\nN\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const std::string report = fixture("worked_example.report");
  EXPECT_EQ(read_file(log), report + "JOB DONE\n" + report + "JOB DONE\n");
}

TEST_F(Printing, ACommandThatFailsAfterTheReportIsADeviceFaultAtTheLastReportLine) {
  const Outcome outcome =
      run_program({"--printer", "|cat >/dev/null; echo spooler says no >&2; exit 1"}, kOneReport);
  EXPECT_EQ(outcome.status, 25);
  const std::string last_line =
      calculator::format_location(calculator::place_offset(calculator::report_line_place(31)));
  // The question is already out when the fault comes, and the N waiting on stdin is not echoed
  // after it.
  EXPECT_THAT(outcome.out,
              testing::EndsWith("(Y OR N)?\nDevice Fault at address " + last_line + "\n"));
  // The command writes its complaint before it exits, yet it is expected second: the program's
  // line naming the command and its status goes first.
  EXPECT_EQ(outcome.err,
            "rlcalc: printer command 'cat >/dev/null; echo spooler says no >&2; exit 1' exited "
            "with status 1\nspooler says no\n");
}

// Whether the command is gone before the report is written or only after,
// the report waits for it in the pipe, and the job's end finds it unread.
TEST_F(Printing, ACommandThatEndsBeforeItReadsTheReportIsADeviceFaultAtTheLastReportLine) {
  // Exit status 0 is not enough for success when the report was left unread. A status other than 0
  // is the reason given instead, as the last case shows.
  const struct {
    const char* command;
    const char* err;
  } cases[] = {
      {"true", "rlcalc: printer command 'true' ended before it read the report\n"},
      {":", "rlcalc: printer command ':' ended before it read the report\n"},
      {"exit 0", "rlcalc: printer command 'exit 0' ended before it read the report\n"},
      {"exit 3", "rlcalc: printer command 'exit 3' exited with status 3\n"},
  };
  const std::string last_line =
      calculator::format_location(calculator::place_offset(calculator::report_line_place(31)));
  for (const auto& c : cases) {
    // Which comes first, the command's end or the writing of the report, can differ from run to
    // run, so each command gets three tries with the same expected result.
    for (int run = 0; run < 3; ++run) {
      const Outcome outcome = run_program({"--printer", std::string("|") + c.command}, kOneReport);
      EXPECT_EQ(outcome.status, 25) << c.command;
      EXPECT_THAT(outcome.out,
                  testing::EndsWith("(Y OR N)?\nDevice Fault at address " + last_line + "\n"))
          << c.command;
      EXPECT_EQ(outcome.err, c.err);
    }
  }
}

TEST_F(Printing, WhatTheCommandWritesIsNotTheTranscripts) {
  const Outcome outcome = run_program({"--printer", "|cat"}, kOneReport);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.out, testing::HasSubstr("ANOTHER CALCULATION"));
  // The report's lines end in CR LF and the transcript's in LF alone, so a single CR on stdout
  // would show that cat's output got there.
  EXPECT_EQ(outcome.out.find('\r'), std::string::npos) << "the report's line ends are on stdout";
}

// While a slow print job is waited for, its question is already shown, and a
// break or a request to end ends the wait, and the job, at once.
TEST_F(Printing, ASlowPrintJobWaitsBehindTheQuestionAndASignalEndsIt) {
  // The shell notes its pid first and then, through exec, becomes the sleep, so the pid in the
  // file is that of the process being waited for. The cat takes the whole report before that, so
  // the wait is for the command's end and not for room in the pipe.
  const std::string command = "echo $$ >" + path("pid") + "; cat >/dev/null; exec sleep 30";
  const std::string who = "rlcalc: printer command '" + command + "'";
  // The statuses are 128 plus the signal: 130 for SIGINT (2) and 143 for SIGTERM (15). Only the
  // break leaves a mark in the transcript.
  const struct {
    int signal;
    int status;
    const char* out_end;
    std::string err;
  } cases[] = {
      {SIGINT, 130, "ANOTHER CALCULATION? (Y OR N)?\n*Break*\n", who + " was ended by a break\n"},
      {SIGTERM, 143, "ANOTHER CALCULATION? (Y OR N)?\n",
       who + " was ended because rlcalc got signal 15\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = run_program(
        {"--printer", "|" + command}, kOneReport,
        Launch{.signal_after = SignalAfter{"ANOTHER CALCULATION? (Y OR N)?", c.signal}});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_THAT(outcome.out, testing::EndsWith(c.out_end));
    EXPECT_EQ(outcome.err, c.err);
    const pid_t job = std::stoi(read_file(path("pid")));
    // Signal 0 only asks whether the process exists. One that has ended but has not been reaped
    // still counts as existing, so this also needs the job to have been waited for.
    EXPECT_EQ(kill(job, 0), -1) << "the job outlived the program";
  }
}

// Reports appended to one file by programs running at once stay whole.
TEST_F(Printing, ProgramsAppendingToOneFileNeverMixTheirReports) {
  constexpr int kReports = 150;
  std::string input = "\n";
  // Starts at 1 because the last report, which answers N to another calculation, is added after
  // the loop: 149 + 1 = 150.
  for (int i = 1; i < kReports; ++i) input += "120\n10\n60\n.8\nY\nY\n";
  input += "120\n10\n60\n.8\nY\nN\n";
  const std::string shared = path("shared.txt");
  Outcome first;
  std::thread other([&] { first = run_program({"--printer", shared}, input); });
  const Outcome second = run_program({"--printer", shared}, input);
  // The thread writes `first`, so it must not be read before the join.
  other.join();
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);

  const std::string report = fixture("worked_example.report");
  const std::string file = read_file(shared);
  // Two programs with 150 reports each make 300 report lengths. This has to hold before the loop,
  // which cuts the file at multiples of that length.
  ASSERT_EQ(file.size(), 2 * kReports * report.size());
  int mixed = 0;
  // All reports are the same, so it does not matter whose comes where: each slice must equal the
  // fixture, and a report broken into by another shows as a slice that differs.
  for (std::size_t at = 0; at < file.size(); at += report.size())
    if (file.compare(at, report.size(), report) != 0) ++mixed;
  EXPECT_EQ(mixed, 0);
}

// The file takes 1024 bytes of the report (two of the shell's 512-byte
// blocks): byte 1025 fails, and the part that went in is taken out again.
TEST_F(Printing, AFileSizeLimitIsOutOfPaperAtTheByteThatDidNotFit) {
  const Outcome outcome =
      run_program({"--printer", path("r.txt")}, kOneReport, Launch{.shell_setup = "ulimit -f 2"});
  // Passing the limit also raises SIGXFSZ, which by default kills a process, so status 27 shows
  // that the program lived on to report the failed write.
  EXPECT_EQ(outcome.status, 27);
  // That byte is in the text of the power factor's line, its first call.
  constexpr std::string_view kText = "     CIRCUIT HAS A POWER FACTOR OF ";
  const std::string report = fixture("worked_example.report");
  // Offset 1024 is byte 1025. The search for the line end before it stops at 1023, so that a line
  // end at 1024 itself would still count as part of its line.
  const std::size_t line_start = report.rfind('\n', 1023) + 1;
  ASSERT_EQ(report.compare(line_start, kText.size(), kText), 0);
  ASSERT_LT(1024 - line_start, kText.size());
  // Unlike a failing command, the file fails while the report is being written, so the next
  // question has not been asked.
  EXPECT_THAT(outcome.out, testing::EndsWith("(Y OR N)? Y\n\nOut of Paper at address " +
                                             calculator::format_location(calculator::place_offset(
                                                 calculator::report_line_place(28))) +
                                             "\n"));
  EXPECT_EQ(outcome.err, "rlcalc: cannot write to " + path("r.txt") + ": File too large\n");
  EXPECT_EQ(read_file(path("r.txt")), "");
}

TEST_F(Printing, AFileThatCannotBeOpenedSaysWhy) {
  const Outcome outcome = run_program({"--printer", path("no/such/dir/r.txt")}, kOneReport);
  EXPECT_EQ(outcome.status, 68);
  EXPECT_THAT(outcome.out,
              testing::ContainsRegex("\nDevice Unavailable at address [0-9A-F:]{9}\n$"));
  EXPECT_EQ(outcome.err,
            "rlcalc: cannot open " + path("no/such/dir/r.txt") + ": No such file or directory\n");
}

TEST_F(Printing, WithoutLpTheReportGoesToAFileInTheCurrentFolder) {
  const Outcome outcome = run_program({}, kOneReport, Launch{.shell_setup = in_dir()});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "rlcalc: the report went to rlcalc-report.txt\n");
  EXPECT_EQ(read_file(path("rlcalc-report.txt")), fixture("worked_example.report"));

  // Answering N to the printout gives no notice and leaves the file of the first run as it was,
  // neither emptied nor added to.
  const Outcome no_report =
      run_program({}, "\n120\n10\n60\n.8\nN\nN\n", Launch{.shell_setup = in_dir()});
  EXPECT_EQ(no_report.err, "");
  EXPECT_EQ(read_file(path("rlcalc-report.txt")), fixture("worked_example.report"));
}

TEST_F(Printing, WithLpOnThePathTheReportGoesToLp) {
  const std::string lp = path("lp");
  // This run is only for its shell commands, which put a small lp script into the folder; its
  // outcome is not looked at. It does not use in_dir, whose PATH would hide chmod, and the script
  // names /bin/cat in full because it will run under that PATH.
  run_program({}, "",
              Launch{.shell_setup = "printf '#!/bin/sh\\nexec /bin/cat >" + path("spool") +
                                    "\\n' >" + lp + " && chmod +x " + lp});
  const Outcome outcome = run_program({}, kOneReport, Launch{.shell_setup = in_dir()});
  EXPECT_EQ(outcome.status, 0);
  // The notice about rlcalc-report.txt must be absent, since lp took the report.
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(read_file(path("spool")), fixture("worked_example.report"));
}

TEST_F(Printing, TheEnvironmentSetsTheDefaultAndTheOptionWins) {
  const std::string env = in_dir("export RLCALC_PRINTER='" + path("env.txt") + "'");
  EXPECT_EQ(run_program({}, kOneReport, Launch{.shell_setup = env}).status, 0);
  EXPECT_EQ(read_file(path("env.txt")), fixture("worked_example.report"));

  EXPECT_EQ(
      run_program({"--printer", path("option.txt")}, kOneReport, Launch{.shell_setup = env}).status,
      0);
  EXPECT_EQ(read_file(path("option.txt")), fixture("worked_example.report"));
  // Still exactly one report, so the run with the option sent nothing to the file named in the
  // environment.
  EXPECT_EQ(read_file(path("env.txt")), fixture("worked_example.report"));

  const Outcome none = run_program({"--printer", "none"}, kOneReport, Launch{.shell_setup = env});
  EXPECT_EQ(none.status, 68);
  EXPECT_EQ(none.err, "");
  // Choosing none is not the same as having no lp: it overrides the environment and does not fall
  // back to the file.
  EXPECT_FALSE(std::filesystem::exists(path("rlcalc-report.txt")));
}

}  // namespace
}  // namespace e2e
