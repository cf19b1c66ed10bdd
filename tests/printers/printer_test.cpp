#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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
#include "printers/device_directory.h"
#include "printers/fifo_printer.h"
#include "printers/file_printer.h"
#include "printers/lp.h"
#include "printers/posix_io.h"
#include "printers/printers.h"
#include "support/console_support.h"

extern char** environ;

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
  return make_printer(std::get<PrinterTarget>(parse_printer_target(target)), never_interrupted);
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
  // A report of one line, to its job's end: the error it raised, or 0.
  int print_report(core::Printer& printer, std::string_view text) {
    core::Output out(screen_, printer, never_interrupted);
    out.select_printer();
    return core::error_of([&] {
      out.print(text, core::AfterPrint::kLineEnd);
      out.end_print_job();
    });
  }

  core::SilentSpeaker speaker_;
  core::Screen screen_{80, speaker_};
  std::filesystem::path dir_;
};

TEST_F(RealPrinterTest, AFileGetsEachReportAppendedAtItsEnd) {
  std::ofstream(path("lpt1")) << "OLD\n";
  const auto printer = printer_for(path("lpt1"));
  ASSERT_TRUE(printer->available());
  EXPECT_EQ(print_line(*printer, "REPORT"), 0);
  EXPECT_EQ(printer->end_job(), 0);
  EXPECT_EQ(read_file(path("lpt1")), "OLD\nREPORT\r\n");
  EXPECT_EQ(print_line(*printer, "END"), 0);
  EXPECT_EQ(said(*printer), "");
  EXPECT_EQ(read_file(path("lpt1")), "OLD\nREPORT\r\nEND\r\n");

  // A report longer than one write (12,260 bytes) goes whole, once.
  EXPECT_EQ(print_report(*printer, std::string(149 * 80 + 40, 'L')), 0);
  std::string lines;
  for (int i = 0; i < 149; ++i) lines += std::string(80, 'L') + "\r\n";
  lines += std::string(40, 'L') + "\r\n";
  EXPECT_TRUE(read_file(path("lpt1")) == "OLD\nREPORT\r\nEND\r\n" + lines);

  const auto fresh = printer_for(path("new"));
  EXPECT_EQ(print_line(*fresh, "X"), 0);
  EXPECT_EQ(said(*fresh), "");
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
  EXPECT_EQ(print_report(*printer, "A"), arith::kOutOfPaper);
}

TEST_F(RealPrinterTest, AFifoThatNobodyReadsTimesOut) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FifoPrinter printer(never_interrupted, path("fifo"), 100ms);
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
    FifoPrinter printer(never_interrupted, fifo, 5s);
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

TEST_F(RealPrinterTest, AFifoGetsItsReportWholeOnceAReaderComes) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FifoPrinter printer(never_interrupted, path("fifo"), 1s);
  const int reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(print_line(printer, "HI"), 0);
  EXPECT_EQ(print_line(printer, "THERE"), 0);
  std::thread ender([&] { EXPECT_EQ(printer.end_job(), 0); });
  pollfd input{reader, POLLIN, 0};
  ASSERT_EQ(poll(&input, 1, 5000), 1);
  char got[64] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 11) << "the report in one write";
  EXPECT_EQ(std::string(got, 11), "HI\r\nTHERE\r\n");
  ender.join();
  close(reader);
  // The next report finds no reader in time.
  EXPECT_EQ(print_line(printer, "X"), arith::kDeviceTimeout);
  EXPECT_EQ(said(printer), "nobody opened " + path("fifo") + " for reading in time");
}

TEST_F(RealPrinterTest, AFifoWhoseReaderStopsReadingTimesOut) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  FifoPrinter printer(never_interrupted, path("fifo"), 50ms);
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
  FifoPrinter fifo(never_interrupted, path("fifo"), 5s);
  int reader = -1;
  std::thread later([&] {
    std::this_thread::sleep_for(1s);
    reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  });
  before = rests();
  EXPECT_EQ(fifo.send('x'), 0);
  EXPECT_LT(rests() - before, 20) << "waiting for a FIFO's reader";
  later.join();
  std::thread ender([&] { EXPECT_EQ(fifo.end_job(), 0); });
  pollfd input{reader, POLLIN, 0};
  ASSERT_EQ(poll(&input, 1, 5000), 1);
  char got;
  EXPECT_EQ(read(reader, &got, 1), 1);
  ender.join();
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
    EXPECT_EQ(print_report(*full, "A"), arith::kOutOfPaper);
    EXPECT_EQ(said(*full), "cannot write to /dev/full: No space left on device");
  }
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

// A file-size limit while it lives, met as a failed write (SIGXFSZ
// ignored), as the program meets it; put back whatever the test's end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }

 private:
  void (*handler_)(int);
  rlimit saved_;
  bool set_;
};

// A file that cannot take a report whole (a full disk, a file-size limit)
// is out of paper at the first byte it did not take, and is cut back to the report's start: it
// keeps whole reports, and the next report follows the last whole one.
TEST_F(RealPrinterTest, AFileSizeLimitIsOutOfPaperAndLeavesNoPartOfTheReport) {
  const auto printer = printer_for(path("limited"));
  int first, second;
  {
    const FileSizeLimit limit(100);
    ASSERT_TRUE(limit.set());
    first = print_report(*printer, std::string(40, 'a'));
    second = print_report(*printer, std::string(200, 'b'));
  }
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, arith::kOutOfPaper);
  EXPECT_EQ(printer->taken(), 100u - 42u);  // how far the report got: its failing byte follows
  EXPECT_EQ(read_file(path("limited")), std::string(40, 'a') + "\r\n");
  EXPECT_EQ(said(*printer), "cannot write to " + path("limited") + ": File too large");

  EXPECT_EQ(print_report(*printer_for(path("limited")), "c"), 0);
  EXPECT_EQ(read_file(path("limited")), std::string(40, 'a') + "\r\nc\r\n");
}

// A shell command run in the background, in a process group of its own,
// which is ended with all it started when the test is done with it.
class Background {
 public:
  explicit Background(const std::string& command) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string sh = "sh", c = "-c", text = command;
    char* argv[] = {sh.data(), c.data(), text.data(), nullptr};
    posix_spawn(&pid_, "/bin/sh", nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
  }
  ~Background() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // Waits for it to end by itself: its exit status.
  int wait() {
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

std::string numbered_report(int n) {
  std::string report;
  for (int line = 1; line <= 31; ++line)
    report += "REPORT " + std::to_string(n) + " LINE " + std::to_string(line) + "\r\n";
  return report;
}

// Readers as the shell starts them: `cat` blocks in open() until a writer
// comes, which raises no event; each report of a reader loop finds the
// next `cat` soon after the last one ended.
TEST_F(RealPrinterTest, ReportsReachFifoReadersThatBlockInOpen) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    // A reader that gives up after two seconds comes after the wait began.
    FifoPrinter printer(never_interrupted, fifo, 10s);
    std::thread later([&] {
      std::this_thread::sleep_for(100ms);
      Background reader("timeout 2 cat '" + fifo + "' >'" + path("once") + "'");
      reader.wait();
    });
    EXPECT_EQ(print_report(printer, "ONCE"), 0);
    later.join();
    EXPECT_EQ(said(printer), "");
    EXPECT_EQ(read_file(path("once")), "ONCE\r\n");
  }

  constexpr int kReports = 100;
  Background loop("while :; do cat '" + fifo + "' >>'" + path("got") + "'; done");
  FifoPrinter printer(never_interrupted, fifo, 10s);
  std::string sent;
  for (int n = 1; n <= kReports; ++n) {
    const std::string report = numbered_report(n);
    for (const char byte : report) ASSERT_EQ(printer.send(static_cast<uint8_t>(byte)), 0) << n;
    ASSERT_EQ(printer.end_job(), 0) << n;
    sent += report;
  }
  EXPECT_EQ(said(printer), "");
  loop.stop();
  EXPECT_EQ(read_file(path("got")), sent);
}

// A reader that keeps reading, however slowly, is given the time limit from
// the last byte it took; each of its reads wakes the wait, and nothing else.
TEST_F(RealPrinterTest, ASlowFifoReaderGetsTheTimeLimitFromItsLastByte) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoPrinter printer(never_interrupted, fifo, 300ms);
  std::string got;
  int reads = 0;
  std::thread reader([&] {
    const int in = open(fifo.c_str(), O_RDONLY);  // blocks, as a shell's reader does
    char bytes[10];
    for (ssize_t n; (n = read(in, bytes, sizeof bytes)) > 0; ++reads) {
      got.append(bytes, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(20ms);
    }
    close(in);
  });
  const std::string report = numbered_report(1);
  for (const char byte : report) ASSERT_EQ(printer.send(static_cast<uint8_t>(byte)), 0);
  const long before = rests();
  EXPECT_EQ(printer.end_job(), 0);
  const long woken = rests() - before;
  reader.join();
  EXPECT_EQ(said(printer), "");
  EXPECT_EQ(got, report);
  EXPECT_LE(woken, reads + 5) << "woken more often than the reader read";
}

// A reader that goes before it read the whole report fails it; one that
// went without reading any of the second report leaves it to the next
// reader, with the first report's bytes out of the count.
TEST_F(RealPrinterTest, ASecondReportGoesWholeToTheNextFifoReader) {
  const std::string fifo = path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoPrinter printer(never_interrupted, fifo, 5s);
  Background first("cat '" + fifo + "' >'" + path("first") + "'");
  EXPECT_EQ(print_report(printer, "ONE"), 0);
  first.wait();
  // A reader that is there at the second report's first byte and gone at
  // its end.
  const int leaving = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_EQ(print_line(printer, "TWO"), 0);
  close(leaving);
  Background next("sleep 0.2; cat '" + fifo + "' >'" + path("next") + "'");
  EXPECT_EQ(printer.end_job(), 0);
  next.wait();
  EXPECT_EQ(read_file(path("first")), "ONE\r\n");
  EXPECT_EQ(read_file(path("next")), "TWO\r\n");
  EXPECT_EQ(said(printer), "");
}

// A file that grew past this report's bytes (another program appends to it
// without taking the lock) keeps what it has when the report fails: the
// report's start is no longer only the report's.
TEST_F(RealPrinterTest, AFailedReportIsTakenOutOnlyWhenTheFileEndsWithIt) {
  const std::string file = path("shared");
  for (const bool other_writes : {false, true}) {
    std::ofstream(file, std::ios::trunc) << "first\n";
    FilePrinter printer(never_interrupted, file);
    core::Output out(screen_, printer, never_interrupted);
    out.select_printer();
    int error;
    {
      const FileSizeLimit limit(100);
      ASSERT_TRUE(limit.set());
      error = core::error_of([&] {
        out.print("REPORT", core::AfterPrint::kLineEnd);
        if (other_writes) Background("echo other >>'" + file + "'").wait();
        out.print(std::string(200, 'r'), core::AfterPrint::kLineEnd);
        out.end_print_job();
      });
    }
    EXPECT_EQ(error, arith::kOutOfPaper);
    const std::string kept = read_file(file);
    if (other_writes) {
      EXPECT_EQ(kept.substr(0, 12), "first\nother\n") << "the other program's line is kept";
      EXPECT_EQ(kept.size(), 100u);
      EXPECT_EQ(said(printer),
                "cannot write to " + file + ": File too large\nthe part of the report that " +
                    file + " took was left in place: another program wrote to it meanwhile");
    } else {
      EXPECT_EQ(kept, "first\n");
      EXPECT_EQ(said(printer), "cannot write to " + file + ": File too large");
    }
  }
}

// A missing name in the device folder is no device, however the path spells
// the folder; a folder below it (/dev/shm) holds files. A folder of the
// test's own stands in for /dev.
TEST_F(RealPrinterTest, AMissingDeviceIsFoundByTheFolderThePathComesTo) {
  const std::string devices = path("dev");
  std::filesystem::create_directories(devices + "/shm");
  std::ofstream(devices + "/lp0");  // a device that is there
  std::filesystem::create_symlink(devices + "/lp9", path("printer-link"));
  std::filesystem::create_symlink(path("printer-link"), path("link-to-link"));
  std::filesystem::create_symlink(devices, path("devices-link"));
  set_device_directory(devices);
  const auto saved_dir = std::filesystem::current_path();
  const struct {
    std::string target;
    bool available;
  } cases[] = {
      {devices + "/lp9", false},
      {"/" + devices + "/lp9", false},
      {devices + "//lp9", false},
      {devices + "/./lp9", false},
      {devices + "/shm/../lp9", false},
      {path("printer-link"), false},
      {path("link-to-link"), false},
      {path("devices-link") + "/lp9", false},
      {"lp9", false},  // from inside the device folder
      {devices + "/lp0", true},
      {devices + "/shm/new.txt", true},
      {path("lp9"), true},
  };
  for (const auto& c : cases) {
    std::filesystem::current_path(devices);
    FilePrinter printer(never_interrupted, c.target);
    EXPECT_EQ(printer.available(), c.available) << c.target;
    if (c.available) {
      EXPECT_EQ(print_report(printer, "R"), 0) << c.target;
    } else {
      EXPECT_EQ(said(printer), "cannot open " + c.target + ": No such file or directory");
    }
    std::filesystem::current_path(saved_dir);
  }
  set_device_directory("/dev");
  EXPECT_FALSE(std::filesystem::exists(devices + "/lp9"));
  EXPECT_EQ(read_file(devices + "/lp0"), "R\r\n");
  EXPECT_EQ(read_file(devices + "/shm/new.txt"), "R\r\n");
}

// A program that takes the lock again as soon as it has let it go (one
// appending report after report) does not keep another one out: the wait
// is in the lock's own queue.
TEST_F(RealPrinterTest, AReportGetsItsTurnBesideASteadyWriter) {
#ifndef F_OFD_SETLK
  GTEST_SKIP() << "the lock is flock's here";
#endif
  const std::string file = path("steady.txt");
  std::atomic<bool> stop = false;
  std::atomic<int> steady_reports = 0;
  std::thread steady([&] {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    struct flock place {};
    place.l_whence = SEEK_SET;
    place.l_start = static_cast<off_t>(kLockedByte);
    place.l_len = 1;
    while (!stop) {
      place.l_type = F_WRLCK;
      fcntl(fd, F_OFD_SETLKW, &place);
      std::this_thread::sleep_for(2ms);
      [[maybe_unused]] const ssize_t n = write(fd, "steady\r\n", 8);
      place.l_type = F_UNLCK;
      fcntl(fd, F_OFD_SETLK, &place);
      ++steady_reports;
    }
    close(fd);
  });
  while (steady_reports < 3) std::this_thread::sleep_for(1ms);
  FilePrinter printer(never_interrupted, file, 5s);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(print_report(printer, "OTHER"), 0) << n;
  stop = true;
  steady.join();
  EXPECT_EQ(said(printer), "");
  const std::string kept = read_file(file);
  std::size_t others = 0;
  for (std::size_t at = 0; (at = kept.find("OTHER\r\n", at)) != std::string::npos; ++at) ++others;
  EXPECT_EQ(others, 3u);
}

// A wait rests between its looks, and a key typed where the console looks
// for a Ctrl-C ends each rest, standard input among the places.
TEST(PrinterWait, RestsBetweenLooksAndWakesForAKeyOnStandardInput) {
  int asked = 0;
  wait_until(
      never_interrupted, [&] { return ++asked, false; }, PrinterClock::now() + 200ms, {}, 50ms);
  EXPECT_LT(asked, 20) << "the wait does not rest";

  struct KeysOnStdin : core::Interruption {
    int key_descriptor() const override { return STDIN_FILENO; }
  } keys_on_stdin;
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const int saved_stdin = dup(STDIN_FILENO);
  dup2(keys[0], STDIN_FILENO);
  ASSERT_EQ(write(keys[1], "\x03", 1), 1);
  asked = 0;
  wait_until(
      keys_on_stdin, [&] { return ++asked, false; }, PrinterClock::now() + 200ms, {}, 200ms);
  dup2(saved_stdin, STDIN_FILENO);
  for (const int fd : {saved_stdin, keys[0], keys[1]}) close(fd);
  EXPECT_GT(asked, 2) << "a key on standard input did not end the rest";
}

// A SIGPIPE that was already pending, blocked by the program, before a
// report's write stays pending after it: only the one the write raised is
// taken away.
TEST(PosixWrite, LeavesASigpipePendingBeforeIt) {
  sigset_t sigpipe, saved;
  sigemptyset(&sigpipe);
  sigaddset(&sigpipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &sigpipe, &saved);
  pthread_kill(pthread_self(), SIGPIPE);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  std::size_t written = 0;
  const WriteOutcome outcome = write_all(never_interrupted, ends[1], "A", written, 1s);
  close(ends[1]);
  sigset_t pending;
  sigpending(&pending);
  const bool still_pending = sigismember(&pending, SIGPIPE) == 1;
  int taken;
  if (still_pending) sigwait(&sigpipe, &taken);
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  EXPECT_EQ(outcome.end, WriteOutcome::End::kFailed);
  EXPECT_EQ(outcome.error, EPIPE);
  EXPECT_TRUE(still_pending);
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

// A spooler without a default destination would refuse every report: the
// report file takes them, as without lp.
TEST_F(DefaultPrinterTest, WithoutADefaultDestinationReportsGoToTheReportFile) {
  std::ofstream(path("lp")) << "#!/bin/sh\nexec /bin/cat >>" << path("spooled") << "\n";
  chmod(path("lp").c_str(), 0755);
  const struct {
    const char* lpstat;
    bool to_lp;
  } cases[] = {
      {"echo 'no system default destination'", false},
      {"echo \"$LC_ALL: no system default destination\"", false},
      {"echo 'system default destination: office'", true},
      {"echo 'no system default destination'; exit 1", true},  // it cannot tell
  };
  for (const auto& c : cases) {
    std::ofstream(path("lpstat"), std::ios::trunc) << "#!/bin/sh\n" << c.lpstat << "\n";
    chmod(path("lpstat").c_str(), 0755);
    const PrinterTarget target = program_printer_target(std::nullopt);
    EXPECT_EQ(target.kind == PrinterTarget::Kind::kCommand, c.to_lp) << c.lpstat;
    const auto printer = make_printer(target, never_interrupted);
    EXPECT_EQ(print_report(*printer, "R"), 0);
    EXPECT_EQ(said(*printer),
              c.to_lp ? "" : std::string("the report went to ") + kDefaultReportFile);
  }
  EXPECT_EQ(read_file(path("spooled")), "R\r\nR\r\n");
  EXPECT_EQ(read_file(path(kDefaultReportFile)), "R\r\nR\r\n");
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
