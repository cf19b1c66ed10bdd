#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "arith/run_error.h"
#include "consoles/memory/memory_devices.h"
#include "core/output/output.h"
#include "printers/command_printer.h"
#include "printers/file_printer.h"
#include "printers/printers.h"
#include "support/console_support.h"

namespace printers {
namespace {

using arith::Single;
using namespace std::chrono_literals;

// The printers' waits here are never cut short: nothing posts to it.
core::Interruption never_interrupted;

class PrinterChannelTest : public ::testing::Test {
 protected:
  PrinterChannelTest() { out_.select_printer(); }

  core::SilentSpeaker speaker_;
  core::Screen screen_{80, speaker_};
  consoles::memory::MemoryPrinter printer_;
  core::Output out_{screen_, printer_, never_interrupted};
};

TEST_F(PrinterChannelTest, LinesEndInCarriageReturnAndLineFeed) {
  out_.tab(core::num(18));
  out_.print("RL", core::AfterPrint::kLineEnd);
  out_.print("X ");
  out_.print(core::num(9.6f), core::AfterPrint::kLineEnd);
  EXPECT_EQ(printer_.bytes(), std::string(17, ' ') + "RL\r\nX  9.6 \r\n");
  EXPECT_EQ(out_.printer_column(), 0);
}

TEST_F(PrinterChannelTest, EndsALineByItselfAtColumnEighty) {
  out_.print(std::string(80, 'P'), core::AfterPrint::kLineEnd);
  out_.print(std::string(100, 'Q'));
  EXPECT_EQ(printer_.bytes(), std::string(80, 'P') + "\r\n\r\n" + std::string(80, 'Q') + "\r\n" +
                                  std::string(20, 'Q'));
  EXPECT_EQ(out_.printer_column(), 20);
}

TEST_F(PrinterChannelTest, ColumnCountsOnlyPrintableCodes) {
  out_.print(
      "AB\x1b\x07"
      "C");
  EXPECT_EQ(out_.printer_column(), 3);
  out_.print("\rDE");
  EXPECT_EQ(printer_.bytes(),
            "AB\x1b\x07"
            "C\r\nDE");
  EXPECT_EQ(out_.printer_column(), 2);
}

TEST_F(PrinterChannelTest, FitRuleAndTabUseItsOwnColumn) {
  out_.select_screen();
  out_.print(std::string(70, 's'));
  out_.select_printer();
  out_.print(std::string(74, 'p'));
  out_.print(core::num(12.34f));
  EXPECT_EQ(printer_.bytes(), std::string(74, 'p') + "\r\n 12.34 ");
  out_.tab(core::num(3));
  EXPECT_EQ(printer_.bytes(), std::string(74, 'p') + "\r\n 12.34 \r\n  ");
  EXPECT_EQ(screen_.cursor(), (core::Position{1, 71}));
}

TEST_F(PrinterChannelTest, StatusAfterEachByte) {
  struct Case {
    uint8_t status;
    int error;
  };
  const Case cases[] = {
      {0, 0},
      {core::kPrinterOutOfPaper | core::kPrinterIoError, arith::kOutOfPaper},
      {core::kPrinterOutOfPaper | core::kPrinterIoError | core::kPrinterTimeout,
       arith::kOutOfPaper},
      {core::kPrinterIoError, arith::kDeviceFault},
      {core::kPrinterIoError | core::kPrinterTimeout, arith::kDeviceFault},
      {core::kPrinterTimeout, arith::kDeviceTimeout},
      {core::kPrinterTimeout | core::kPrinterOutOfPaper, arith::kDeviceTimeout},
      {core::kPrinterOutOfPaper, 0},
      {0x10 | 0x40 | 0x80 | 0x02 | 0x04, 0},
  };
  for (const Case& c : cases) {
    consoles::memory::MemoryPrinter printer;
    printer.set_status_at(2, c.status);
    core::Output out(screen_, printer, never_interrupted);
    out.select_printer();
    const int error = core::error_of([&] { out.print("ABCDE", core::AfterPrint::kLineEnd); });
    EXPECT_EQ(error, c.error) << "status " << int{c.status};
    // The failing byte was handed over; the bytes before it stay sent.
    EXPECT_EQ(printer.bytes(), c.error ? "ABC" : "ABCDE\r\n") << "status " << int{c.status};
  }
}

TEST_F(PrinterChannelTest, TheLineFeedAfterACarriageReturnIsCheckedToo) {
  printer_.set_status_at(3, core::kPrinterTimeout);
  EXPECT_EQ(core::error_of([&] { out_.print("AB", core::AfterPrint::kLineEnd); }),
            arith::kDeviceTimeout);
  EXPECT_EQ(printer_.bytes(), "AB\r\n");
}

TEST_F(PrinterChannelTest, AFailureInTheAutomaticLineEndStopsThePrint) {
  printer_.set_status_at(80, core::kPrinterIoError);
  EXPECT_EQ(core::error_of([&] { out_.print(std::string(90, 'A')); }), arith::kDeviceFault);
  EXPECT_EQ(printer_.bytes(), std::string(80, 'A') + "\r");
}

TEST(UnavailablePrinter, EveryFirstOperationRaisesDeviceUnavailableBeforeSending) {
  core::SilentSpeaker speaker;
  core::Screen screen(80, speaker);
  consoles::memory::MemoryPrinter printer(false);
  core::Output out(screen, printer, never_interrupted);
  out.select_printer();
  EXPECT_EQ(core::error_of([&] { out.tab(core::num(18)); }), arith::kDeviceUnavailable);
  EXPECT_EQ(core::error_of([&] { out.print(""); }), arith::kDeviceUnavailable);
  EXPECT_EQ(core::error_of([&] { out.print("X", core::AfterPrint::kLineEnd); }),
            arith::kDeviceUnavailable);
  EXPECT_EQ(core::error_of([&] { out.print(core::num(1)); }), arith::kDeviceUnavailable);
  EXPECT_EQ(core::error_of([&] { out.line_end(); }), arith::kDeviceUnavailable);
  EXPECT_EQ(printer.bytes(), "");

  out.select_screen();
  out.print("OK", core::AfterPrint::kLineEnd);
  EXPECT_EQ(core::row_text(screen, 1), "OK");
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a printer says at its close, a message a line.
std::string said(core::Printer& printer) {
  std::string text;
  for (const std::string& message : printer.close()) text += (text.empty() ? "" : "\n") + message;
  return text;
}

std::unique_ptr<core::Printer> printer_for(std::string_view target) {
  return make_printer(parse_printer_target(target).value(), never_interrupted);
}

class RealPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "rlcalc-printer-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string path(const char* name) const { return (dir_ / name).string(); }

  // One report line on the printer channel: the error it raised, or 0.
  int print_line(core::Printer& printer, std::string_view text) {
    core::Output out(screen_, printer, never_interrupted);
    out.select_printer();
    return core::error_of([&] { out.print(text, core::AfterPrint::kLineEnd); });
  }

  core::SilentSpeaker speaker_;
  core::Screen screen_{80, speaker_};
  std::filesystem::path dir_;
};

TEST_F(RealPrinterTest, AFileGetsEveryByteAppendedAsItIsPrinted) {
  std::ofstream(path("lpt1")) << "OLD\n";
  const auto printer = printer_for(path("lpt1"));
  ASSERT_TRUE(printer->available());
  EXPECT_EQ(print_line(*printer, "REPORT"), 0);
  EXPECT_EQ(read_file(path("lpt1")), "OLD\nREPORT\r\n");
  EXPECT_EQ(print_line(*printer, "END"), 0);
  EXPECT_EQ(said(*printer), "");
  EXPECT_EQ(read_file(path("lpt1")), "OLD\nREPORT\r\nEND\r\n");

  const auto fresh = printer_for(path("new"));
  EXPECT_EQ(print_line(*fresh, "X"), 0);
  EXPECT_EQ(read_file(path("new")), "X\r\n");
}

TEST_F(RealPrinterTest, WithoutAPrinterTheFirstUseIsDeviceUnavailable) {
  for (const std::string& target : {path("missing/lpt1"), std::string("none")}) {
    const auto printer = printer_for(target);
    EXPECT_FALSE(printer->available()) << target;
    core::Output out(screen_, *printer, never_interrupted);
    out.select_printer();
    EXPECT_EQ(core::error_of([&] { out.tab(core::num(18)); }), arith::kDeviceUnavailable) << target;
  }
  EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

// The descriptors a process has open, this count's own included.
int open_descriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/dev/fd")) ++count;
  return count;
}

// Each report's file is closed at its end, and closed once: a second close
// of a descriptor that another file has taken since, standard input among
// them, would close that one. A job whose command cannot start keeps nothing
// open either.
TEST_F(RealPrinterTest, APrinterLeavesNoDescriptorOpenAndNoOtherOneClosed) {
  if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
    ASSERT_EQ(open("/dev/null", O_RDONLY), STDIN_FILENO);
  }
  const int before = open_descriptors();
  {
    FilePrinter file(never_interrupted, path("r.txt"));
    EXPECT_EQ(print_line(file, "ONE"), 0);
    EXPECT_EQ(file.end_job(), 0);
    EXPECT_EQ(open_descriptors(), before);
    EXPECT_EQ(print_line(file, "TWO"), 0);
    EXPECT_EQ(said(file), "");
    EXPECT_EQ(open_descriptors(), before);

    CommandPrinter command(never_interrupted, "cat >/dev/null");
    EXPECT_EQ(print_line(command, "ONE"), 0);
    EXPECT_EQ(command.end_job(), 0);
    EXPECT_EQ(open_descriptors(), before);

    CommandPrinter unstartable(never_interrupted, "cat", 1s, path("no-shell"));
    EXPECT_EQ(print_line(unstartable, "ONE"), arith::kDeviceFault);
    EXPECT_EQ(open_descriptors(), before);
  }
  EXPECT_EQ(open_descriptors(), before);
  EXPECT_GE(fcntl(STDIN_FILENO, F_GETFD), 0);
}

// A report holds its file's lock from its first byte to its end: one that
// another program, or another printer, is writing is waited for, at most the
// time limit.
TEST_F(RealPrinterTest, AReportWaitsForTheOneUnderWayInItsFile) {
  FilePrinter first(never_interrupted, path("shared.txt"));
  FilePrinter second(never_interrupted, path("shared.txt"), 100ms);
  EXPECT_EQ(print_line(first, "FIRST"), 0);
  EXPECT_EQ(print_line(second, "SECOND"), arith::kDeviceTimeout);
  EXPECT_EQ(said(second), path("shared.txt") + " stayed locked by another program");

  FilePrinter third(never_interrupted, path("shared.txt"), 5s);
  std::thread later([&] {
    std::this_thread::sleep_for(50ms);
    for (const char byte : std::string_view("FIRST GOES ON\r\n")) {
      EXPECT_EQ(first.send(static_cast<uint8_t>(byte)), 0);
    }
    EXPECT_EQ(first.end_job(), 0);
  });
  EXPECT_EQ(print_line(third, "THIRD"), 0);
  later.join();
  EXPECT_EQ(said(third), "");
  EXPECT_EQ(read_file(path("shared.txt")), "FIRST\r\nFIRST GOES ON\r\nTHIRD\r\n");
}

// The lock is the one the Windows edition takes: under Wine, LockFileEx is
// an fcntl lock on the far byte, taken by Wine's server. A report waits for
// it, and goes to the file once it is let go.
TEST_F(RealPrinterTest, AReportWaitsForTheWindowsEditionsLock) {
#ifndef F_OFD_SETLK
  GTEST_SKIP() << "the lock is flock's here";
#endif
  const int windows_run = open(path("shared.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
  ASSERT_GE(windows_run, 0);
  struct flock place {};
  place.l_type = F_WRLCK;
  place.l_whence = SEEK_SET;
  place.l_start = static_cast<off_t>(kLockedByte);
  place.l_len = 1;
  ASSERT_EQ(fcntl(windows_run, F_SETLK, &place), 0);

  FilePrinter printer(never_interrupted, path("shared.txt"), 100ms);
  EXPECT_EQ(print_line(printer, "TERMINAL"), arith::kDeviceTimeout);
  EXPECT_EQ(said(printer), path("shared.txt") + " stayed locked by another program");
  place.l_type = F_UNLCK;
  ASSERT_EQ(fcntl(windows_run, F_SETLK, &place), 0);
  EXPECT_EQ(print_line(printer, "TERMINAL"), 0);
  EXPECT_EQ(printer.end_job(), 0);
  close(windows_run);
  EXPECT_EQ(read_file(path("shared.txt")), "TERMINAL\r\n");
}

// Each report goes to the file that has the name when it is printed; when
// there can be none, the report's first byte fails and says why.
TEST_F(RealPrinterTest, EachReportGoesToTheFileThatHasTheNameThen) {
  std::filesystem::create_directory(path("logs"));
  const std::string log = path("logs/r.txt");
  FilePrinter printer(never_interrupted, log);
  EXPECT_TRUE(printer.available());  // opens the file for the first report
  std::filesystem::rename(log, log + ".0");
  EXPECT_EQ(print_line(printer, "ONE"), 0);
  EXPECT_EQ(printer.end_job(), 0);
  EXPECT_EQ(read_file(log), "ONE\r\n");
  EXPECT_EQ(read_file(log + ".0"), "");
  std::filesystem::remove(log);
  EXPECT_EQ(print_line(printer, "TWO"), 0);
  EXPECT_EQ(printer.end_job(), 0);
  EXPECT_EQ(read_file(log), "TWO\r\n");
  std::filesystem::rename(log, log + ".1");
  EXPECT_EQ(print_line(printer, "THREE"), 0);
  EXPECT_EQ(printer.end_job(), 0);
  EXPECT_EQ(read_file(log), "THREE\r\n");
  EXPECT_EQ(read_file(log + ".1"), "TWO\r\n");

  std::filesystem::remove_all(path("logs"));
  EXPECT_EQ(print_line(printer, "FOUR"), arith::kDeviceFault);
  EXPECT_EQ(said(printer), "cannot open " + log + ": No such file or directory");
}

// Only a FIFO is waited for: a path that opens as nothing (a socket, a
// device whose port is absent) has no printer behind it, and says why.
TEST_F(RealPrinterTest, APathThatCannotBeOpenedOtherThanAFifoIsNotWaitedFor) {
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = path("socket");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  FilePrinter printer(never_interrupted, socket_path, 10s);
  EXPECT_FALSE(printer.available());
  EXPECT_EQ(said(printer), "cannot open " + socket_path + ": No such device or address");
  close(server);
}

TEST_F(RealPrinterTest, AFullDeviceIsOutOfPaper) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto printer = printer_for("/dev/full");
  EXPECT_EQ(print_line(*printer, "A"), arith::kOutOfPaper);
}

TEST_F(RealPrinterTest, AFifoThatNobodyReadsTimesOut) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FilePrinter printer(never_interrupted, path("fifo"), 100ms);
  EXPECT_TRUE(printer.available());
  EXPECT_EQ(print_line(printer, "A"), arith::kDeviceTimeout);
}

// A reader loop (while :; do cat fifo; done) has a moment between its
// reader's end of file and its close in which the FIFO opens. A reader that
// goes without reading any of the report, before its first byte or after
// its last, leaves it whole for the next reader, which it waits for.
TEST_F(RealPrinterTest, AFifoReaderThatGoesWithoutReadingLeavesTheReportToTheNext) {
  for (const bool before_the_first_byte : {true, false}) {
    const std::string fifo = path(before_the_first_byte ? "before" : "after");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FilePrinter printer(never_interrupted, fifo, 5s);
    const int leaving = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leaving, 0);
    ASSERT_TRUE(printer.available());  // opens the FIFO for the first report
    std::string got;
    std::thread next_reader([&] {
      std::this_thread::sleep_for(50ms);
      const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      // Until the report's end, or a few seconds when none comes.
      for (int wait = 0; wait < 50 && !got.ends_with("\r\n"); ++wait) {
        pollfd input{reader, POLLIN, 0};
        char buffer[64];
        if (poll(&input, 1, 100) > 0 && (input.revents & POLLIN)) {
          const ssize_t n = read(reader, buffer, sizeof buffer);
          if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        }
      }
      close(reader);
    });
    if (before_the_first_byte) close(leaving);
    EXPECT_EQ(print_line(printer, "HI"), 0);
    if (!before_the_first_byte) close(leaving);
    EXPECT_EQ(printer.end_job(), 0) << before_the_first_byte;
    next_reader.join();
    EXPECT_EQ(got, "HI\r\n") << before_the_first_byte;
    EXPECT_EQ(said(printer), "");
  }
}

TEST_F(RealPrinterTest, AFifoGetsItsBytesOnceAReaderComes) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FilePrinter printer(never_interrupted, path("fifo"), 1s);
  const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(print_line(printer, "HI"), 0);
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 4);
  EXPECT_EQ(std::string(got, 4), "HI\r\n");
  close(reader);
  EXPECT_EQ(printer.send('X'), core::kPrinterIoError);
}

TEST_F(RealPrinterTest, AFifoWhoseReaderStopsReadingTimesOut) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FilePrinter printer(never_interrupted, path("fifo"), 50ms);
  const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  uint8_t status = 0;
  for (int i = 0; i < (1 << 22) && status == 0; ++i) status = printer.send('x');
  EXPECT_EQ(status, core::kPrinterTimeout);
  close(reader);
}

// Whether the command is gone before the first byte or only after the last,
// the report waits in the pipe, and the job's end finds it unread.
TEST_F(RealPrinterTest, ACommandThatEndsBeforeItReadsTheReportIsADeviceFaultAtTheEnd) {
  for (const char* command : {"true", ":", "exit 0", "read line"}) {
    CommandPrinter printer(never_interrupted, command);
    for (int line = 0; line < 40; ++line) {
      EXPECT_EQ(print_line(printer, "A LINE OF THE REPORT"), 0) << command;
    }
    EXPECT_EQ(printer.end_job(), core::kPrinterIoError) << command;
    EXPECT_EQ(said(printer),
              std::string("printer command '") + command + "' ended before it read the report");
  }
}

// A report that does not fit in the pipe meets the command's end at the byte
// that finds the pipe full.
TEST_F(RealPrinterTest, ACommandGoneWhileTheReportFillsItsPipeIsADeviceFault) {
  CommandPrinter printer(never_interrupted, "true");
  uint8_t status = 0;
  for (int i = 0; i < (1 << 22) && status == 0; ++i) status = printer.send('x');
  EXPECT_EQ(status, core::kPrinterIoError);
  EXPECT_EQ(said(printer), "printer command 'true' ended before it read the report");
}

TEST_F(RealPrinterTest, ACommandThatCannotBeStartedFaultsAtTheFirstByte) {
  CommandPrinter printer(never_interrupted, "cat", 1s, path("no-shell"));
  EXPECT_EQ(print_line(printer, "A"), arith::kDeviceFault);
  // Nor is it started again for the next report: each fails at once.
  EXPECT_EQ(print_line(printer, "B"), arith::kDeviceFault);
  EXPECT_EQ(said(printer), "printer command 'cat' could not be started: No such file or directory");
}

TEST_F(RealPrinterTest, ACommandStartsAtTheFirstByteAndGetsEveryByte) {
  const auto unused = printer_for("|touch " + path("started"));
  EXPECT_EQ(said(*unused), "");
  EXPECT_FALSE(std::filesystem::exists(path("started")));

  const auto printer = printer_for("|cat > " + path("out"));
  EXPECT_EQ(print_line(*printer, "LINE 1"), 0);
  EXPECT_EQ(print_line(*printer, "LINE 2"), 0);
  EXPECT_EQ(said(*printer), "");
  EXPECT_EQ(read_file(path("out")), "LINE 1\r\nLINE 2\r\n");
}

TEST_F(RealPrinterTest, EachReportIsAJobOfItsOwn) {
  // The job's input is closed when it ends: cat finishes and the shell goes on.
  const auto printer = printer_for("|cat >>" + path("out") + "; echo END >>" + path("out"));
  EXPECT_EQ(print_line(*printer, "ONE"), 0);
  EXPECT_EQ(printer->end_job(), 0);
  EXPECT_EQ(read_file(path("out")), "ONE\r\nEND\n");
  EXPECT_EQ(printer->end_job(), 0);  // no report since: no job
  EXPECT_EQ(print_line(*printer, "TWO"), 0);
  EXPECT_EQ(said(*printer), "");  // the end of the program ends the job under way
  EXPECT_EQ(read_file(path("out")), "ONE\r\nEND\nTWO\r\nEND\n");
}

TEST_F(RealPrinterTest, AJobThatFailsIsADeviceFaultAndSaysHow) {
  struct Case {
    const char* command;
    uint8_t status;
    const char* message;
  };
  const Case cases[] = {
      {"cat >/dev/null; echo no paper >&2; exit 3", core::kPrinterIoError,
       "printer command 'cat >/dev/null; echo no paper >&2; exit 3' exited with status "
       "3\nno paper"},
      {"cat >/dev/null; kill -9 $$", core::kPrinterIoError,
       "printer command 'cat >/dev/null; kill -9 $$' was killed by signal 9"},
      // What a job that went well said on its stderr (lp's warnings) is shown too.
      {"cat; echo request id is 7; echo all well >&2", 0,
       "printer command 'cat; echo request id is 7; echo all well >&2' said:\nall well"},
      {"cat >/dev/null", 0, ""},
  };
  for (const Case& c : cases) {
    CommandPrinter printer(never_interrupted, c.command);
    EXPECT_EQ(printer.send('x'), 0);
    EXPECT_EQ(printer.end_job(), c.status) << c.command;
    EXPECT_EQ(said(printer), c.message);
  }
}

bool process_gone(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    if (!std::getline(stat, fields)) return true;
    if (fields.find(") Z ") != std::string::npos) return true;  // ended, not yet reaped
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Whether the process comes to sleep, as `sleep` does, within two seconds;
// one that was ended never does. Just started, it may still be running.
bool comes_to_sleep(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string fields;
    if (!std::getline(stat, fields) || fields.find(") Z ") != std::string::npos) return false;
    if (fields.find(") S ") != std::string::npos) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

pid_t pid_in(const std::string& file) {
  pid_t pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

TEST_F(RealPrinterTest, AJobStillRunningAfterTheTimeLimitIsATimeOutAndIsEnded) {
  CommandPrinter printer(never_interrupted, "sleep 30 & echo $! >" + path("pid") + "; wait", 200ms);
  EXPECT_EQ(printer.send('x'), 0);
  EXPECT_EQ(printer.end_job(), core::kPrinterTimeout);
  const std::string who = "printer command 'sleep 30 & echo $! >" + path("pid") + "; wait'";
  EXPECT_EQ(said(printer), who + " did not finish in time and was ended");
  EXPECT_TRUE(process_gone(pid_in(path("pid"))));
}

// A job that went well has done its part: what it started in the
// background is its own. Whatever is left of one that failed goes.
TEST_F(RealPrinterTest, OnlyAJobThatFailedIsEndedWithAllItStarted) {
  for (const bool fails : {false, true}) {
    const std::string command =
        "sleep 30 & echo $! >" + path("pid") + "; cat >/dev/null" + (fails ? "; exit 1" : "");
    CommandPrinter printer(never_interrupted, command, 5s);
    EXPECT_EQ(printer.send('x'), 0);
    EXPECT_EQ(printer.end_job(), fails ? core::kPrinterIoError : 0);
    const pid_t background = pid_in(path("pid"));
    if (fails) {
      EXPECT_TRUE(process_gone(background));
    } else {
      EXPECT_TRUE(comes_to_sleep(background))
          << "the background job of a job that went well was ended";
      kill(background, SIGKILL);
    }
  }
}

// A command stopped for reading the terminal (SIGTTIN, as a background
// process group is) is a fault at once, and says why.
TEST_F(RealPrinterTest, ACommandStoppedForTheTerminalSaysSo) {
  const std::string command = "cat >/dev/null; kill -TTIN $$";
  CommandPrinter printer(never_interrupted, command, 2s);
  EXPECT_EQ(printer.send('x'), 0);
  EXPECT_EQ(printer.end_job(), core::kPrinterIoError);
  EXPECT_EQ(said(printer),
            "printer command '" + command + "' was stopped: it tried to read the terminal");
}

// How often this thread has given up the processor of itself: each rest of
// a wait is one.
long rests() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// A wait for a print command sleeps until the command ends (or writes on
// its stderr), and one for a FIFO's reader until the FIFO is opened: they do
// not wake again and again to look.
TEST_F(RealPrinterTest, AWaitWakesForWhatItWaitsFor) {
  CommandPrinter command(never_interrupted, "cat >/dev/null; sleep 1", 5s);
  EXPECT_EQ(command.send('x'), 0);
  long before = rests();
  EXPECT_EQ(command.end_job(), 0);
  EXPECT_LT(rests() - before, 10) << "waiting for a command";

  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FilePrinter fifo(never_interrupted, path("fifo"), 5s);
  int reader = -1;
  std::thread later([&] {
    std::this_thread::sleep_for(1s);
    reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  });
  before = rests();
  EXPECT_EQ(fifo.send('x'), 0);
  EXPECT_LT(rests() - before, 10) << "waiting for a FIFO's reader";
  later.join();
  char got;
  EXPECT_EQ(read(reader, &got, 1), 1);
  close(reader);
}

// The regular files the process has open.
int open_regular_files() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat info;
    if (stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ++count;
  }
  return count;
}

// Of a command's stderr, no more than is shown is kept, in memory: a
// command that writes without end fills neither a file nor the memory.
TEST_F(RealPrinterTest, ACommandsErrorOutputIsKeptOnlyAsFarAsItIsShown) {
  const int files = open_regular_files();
  const std::string command = "head -c 1000000 /dev/zero | tr '\\0' e >&2; cat >/dev/null; exit 3";
  CommandPrinter printer(never_interrupted, command, 5s);
  EXPECT_EQ(printer.send('x'), 0);
  EXPECT_EQ(open_regular_files(), files);
  EXPECT_EQ(printer.end_job(), core::kPrinterIoError);
  EXPECT_EQ(said(printer), "printer command '" + command + "' exited with status 3\n" +
                               std::string(kKeptErrorOutput, 'e'));
}

TEST_F(RealPrinterTest, FileFailuresSayWhy) {
  const auto missing = printer_for(path("no/such/dir/r.txt"));
  EXPECT_FALSE(missing->available());
  EXPECT_EQ(said(*missing),
            "cannot open " + path("no/such/dir/r.txt") + ": No such file or directory");
  EXPECT_EQ(said(*printer_for(path("never-used"))), "");

  if (std::filesystem::exists("/dev/full")) {
    const auto full = printer_for("/dev/full");
    EXPECT_EQ(print_line(*full, "A"), arith::kOutOfPaper);
    EXPECT_EQ(said(*full), "cannot write to /dev/full: No space left on device");
  }
}

// A path in /dev that has no device is unavailable, and no file is made.
TEST_F(RealPrinterTest, AMissingDeviceIsUnavailableAndNotMadeAFile) {
  const std::string device = "/dev/rlcalc-test-no-such-printer";
  ASSERT_FALSE(std::filesystem::exists(device));
  const auto printer = printer_for(device);
  EXPECT_FALSE(printer->available());
  EXPECT_EQ(print_line(*printer, "A"), arith::kDeviceUnavailable);
  const bool made = std::filesystem::exists(device);
  if (made) std::filesystem::remove(device);
  EXPECT_FALSE(made);
  EXPECT_EQ(said(*printer), "cannot open " + device + ": No such file or directory");
}

// A write to a printer blocks SIGPIPE only while it lasts: a signal after a
// print still ends the program.
TEST_F(RealPrinterTest, APrintLeavesTheSignalMaskAsItFoundIt) {
  sigset_t before, after;
  pthread_sigmask(SIG_BLOCK, nullptr, &before);
  ASSERT_EQ(sigismember(&before, SIGPIPE), 0);
  const auto printer = printer_for(path("r.txt"));
  EXPECT_EQ(print_line(*printer, "A"), 0);
  pthread_sigmask(SIG_BLOCK, nullptr, &after);
  EXPECT_EQ(sigismember(&after, SIGPIPE), 0);
}

// A file that cannot take a report whole (a full disk, a file-size limit)
// is out of paper, and is cut back to the report's start: it keeps whole
// reports, and the next report follows the last whole one.
TEST_F(RealPrinterTest, AFileSizeLimitIsOutOfPaperAndLeavesNoPartOfTheReport) {
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto printer = printer_for(path("limited"));
  const int first = print_line(*printer, std::string(40, 'a'));
  printer->end_job();
  const int second = print_line(*printer, std::string(200, 'b'));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, arith::kOutOfPaper);
  EXPECT_EQ(read_file(path("limited")), std::string(40, 'a') + "\r\n");
  EXPECT_EQ(said(*printer), "cannot write to " + path("limited") + ": File too large");

  EXPECT_EQ(print_line(*printer_for(path("limited")), "c"), 0);
  EXPECT_EQ(read_file(path("limited")), std::string(40, 'a') + "\r\nc\r\n");
}

class DefaultPrinterTest : public RealPrinterTest {
 protected:
  void SetUp() override {
    RealPrinterTest::SetUp();
    saved_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", (dir_.string() + ":/nonexistent").c_str(), 1);
    unsetenv("RLCALC_PRINTER");
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("RLCALC_PRINTER");
    std::filesystem::current_path(saved_dir_);
    RealPrinterTest::TearDown();
  }
  std::filesystem::path saved_dir_;
  std::string saved_path_;
};

TEST_F(DefaultPrinterTest, LpIsFoundOnlyAsAnExecutableFileOnThePath) {
  const std::string lp = path("lp");
  EXPECT_FALSE(lp_on_path());
  std::ofstream(lp) << "#!/bin/sh\n";
  EXPECT_FALSE(lp_on_path());  // not executable
  chmod(lp.c_str(), 0755);
  EXPECT_TRUE(lp_on_path());
  setenv("PATH", ("/nonexistent:" + dir_.string()).c_str(), 1);
  EXPECT_TRUE(lp_on_path());
}

TEST_F(DefaultPrinterTest, WithLpEachReportGoesToLp) {
  std::ofstream(path("lp")) << "#!/bin/sh\nexec /bin/cat >>" << path("spooled") << "\n";
  chmod(path("lp").c_str(), 0755);
  const auto printer = make_printer(program_printer_target(std::nullopt), never_interrupted);
  EXPECT_EQ(print_line(*printer, "R"), 0);
  EXPECT_EQ(said(*printer), "");
  EXPECT_EQ(read_file(path("spooled")), "R\r\n");
}

TEST_F(DefaultPrinterTest, WithoutLpReportsAreAppendedToAFileThatIsNamedAtTheEnd) {
  const auto unused = make_printer(program_printer_target(std::nullopt), never_interrupted);
  EXPECT_EQ(said(*unused), "");
  EXPECT_FALSE(std::filesystem::exists(path(kDefaultReportFile)));  // made only when printing

  std::ofstream(path(kDefaultReportFile)) << "OLD\n";
  const auto printer = make_printer(program_printer_target(std::nullopt), never_interrupted);
  EXPECT_EQ(print_line(*printer, "R"), 0);
  EXPECT_EQ(said(*printer), std::string("the report went to ") + kDefaultReportFile);
  EXPECT_EQ(read_file(path(kDefaultReportFile)), "OLD\nR\r\n");
}

TEST_F(DefaultPrinterTest, TheEnvironmentSetsTheDefaultTarget) {
  std::ofstream(path("lp")) << "#!/bin/sh\nexit 1\n";
  chmod(path("lp").c_str(), 0755);
  setenv("RLCALC_PRINTER", path("env.txt").c_str(), 1);
  const auto file = make_printer(program_printer_target(std::nullopt), never_interrupted);
  EXPECT_EQ(print_line(*file, "E"), 0);
  EXPECT_EQ(said(*file), "");
  EXPECT_EQ(read_file(path("env.txt")), "E\r\n");

  setenv("RLCALC_PRINTER", "none", 1);
  EXPECT_FALSE(make_printer(program_printer_target(std::nullopt), never_interrupted)->available());
  setenv("RLCALC_PRINTER", ("|/bin/cat >" + path("cmd.txt")).c_str(), 1);
  const auto command = make_printer(program_printer_target(std::nullopt), never_interrupted);
  EXPECT_EQ(print_line(*command, "C"), 0);
  EXPECT_EQ(said(*command), "");
  EXPECT_EQ(read_file(path("cmd.txt")), "C\r\n");
}

}  // namespace
}  // namespace printers
