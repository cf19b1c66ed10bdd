// The whole program on in-memory devices: which end it comes to, what the
// screen shows then, and what reached the printer.

#include "frame/session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "calculator/places.h"
#include "consoles/memory/memory_console.h"
#include "consoles/memory/memory_devices.h"
#include "consoles/memory/memory_keyboard.h"
#include "support/console_support.h"

namespace frame {
namespace {

class SessionTest : public ::testing::Test {
 protected:
  // A display that keeps the last screen rows it was handed back with.
  class LastRows : public core::Display {
   public:
    void refresh() override {}
    void hand_back() override {
      const core::Screen* screen = console->screen();
      for (int row = 1; row <= core::Screen::kTextRows; ++row)
        rows.push_back(core::row_text(*screen, row));
      cursor = screen->cursor();
      attribute = screen->attribute();
    }
    const consoles::memory::MemoryConsole* console = nullptr;
    std::vector<std::string> rows;
    core::Position cursor;
    uint8_t attribute = 0;
  };

  int run(std::string_view keys) {
    keyboard_.add_bytes(keys);
    consoles::memory::MemoryConsole console(keyboard_, interruption_, speaker_, display_);
    display_.console = &console;
    return run_session(console, printer_).status();
  }

  // The row n rows above the cursor's.
  std::string row_above(int n) const { return display_.rows[display_.cursor.row - 1 - n]; }

  core::Interruption interruption_;
  consoles::memory::MemoryKeyboard keyboard_{interruption_};
  core::SilentSpeaker speaker_;
  consoles::memory::MemoryPrinter printer_;
  LastRows display_;
};

constexpr std::string_view kWithPrintout = "\n120\n10\n60\n.8\nY\n";

TEST_F(SessionTest, PrinterFailuresEndWithTheirReportOnTheScreen) {
  const struct {
    uint8_t status;
    int code;
    const char* message;
  } cases[] = {
      {core::kPrinterTimeout, 24, "Device Timeout"},
      {core::kPrinterIoError, 25, "Device Fault"},
      {core::kPrinterIoError | core::kPrinterOutOfPaper, 27, "Out of Paper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    consoles::memory::MemoryPrinter printer;
    printer.set_status_at(100, c.status);  // a byte in the title box's second row
    printer_ = std::move(printer);
    keyboard_ = consoles::memory::MemoryKeyboard(interruption_);
    display_.rows.clear();
    EXPECT_EQ(run(kWithPrintout), c.code);
    EXPECT_EQ(printer_.bytes().size(), 101u);  // what was sent stays sent; nothing after it
    // An empty line, the report line, an empty line.
    EXPECT_EQ(row_above(3), "");
    EXPECT_TRUE(row_above(2).starts_with(std::string(c.message) + " at address 0E4F:"))
        << row_above(2);
    EXPECT_EQ(row_above(1), "");
    EXPECT_EQ(display_.attribute, 0x1F);  // the dialogue's colours stay
  }
}

TEST_F(SessionTest, PrintingOutOfPaperWithoutAnIoErrorGoesOn) {
  for (std::size_t i = 0; i < 2000; ++i) printer_.set_status_at(i, core::kPrinterOutOfPaper);
  EXPECT_EQ(run("\n120\n10\n60\n.8\nY\nN\n"), 0);
  EXPECT_EQ(row_above(2), "GOODBYE");
  EXPECT_EQ(row_above(1), "");  // the orderly end's line end
}

TEST_F(SessionTest, AnUnavailablePrinterSendsNothing) {
  printer_ = consoles::memory::MemoryPrinter(false);
  EXPECT_EQ(run(kWithPrintout), 68);
  EXPECT_EQ(printer_.bytes(), "");
  EXPECT_TRUE(row_above(2).starts_with("Device Unavailable at address 0E4F:")) << row_above(2);
}

TEST_F(SessionTest, EachReportIsAJobEndedBeforeTheNextQuestionWaits) {
  EXPECT_EQ(run("\n120\n10\n60\n.8\nY\nY\n120\n10\n60\n.8\nN\nY\n120\n10\n60\n.8\nY\nN\n"), 0);
  EXPECT_EQ(printer_.jobs(), 2);
}

// A failed job shows only when its report is complete, at the repeat
// question; it is reported at the report's last line.
TEST_F(SessionTest, AJobThatFailsAtItsEndIsReportedAtTheLastReportLine) {
  printer_.set_job_status(core::kPrinterIoError);
  EXPECT_EQ(run("\n120\n10\n60\n.8\nY\nN\n"), 25);
  EXPECT_EQ(row_above(3), "ANOTHER CALCULATION? (Y OR N)?");
  EXPECT_EQ(row_above(2), "Device Fault at address " +
                              calculator::format_location(
                                  calculator::place_offset(calculator::report_line_place(31))));
}

TEST_F(SessionTest, ABreakSignalAtAQuestionEndsWithTheBreakReport) {
  keyboard_.add_bytes("\n12");
  keyboard_.add_break_signal();
  keyboard_.add_bytes("0\n");
  EXPECT_EQ(run(""), 130);
  EXPECT_EQ(row_above(2), "ENTER AC RMS VOLTAGE? 12");
  EXPECT_EQ(row_above(1), "*Break*");
}

// Two ends asked for while the printer is waited for: the first decides.
// The printer gives up its wait for them as a real one does, with a time-out.
TEST(SessionEnds, TheFirstEndAskedForDecides) {
  class InterruptedPrinter : public core::Printer {
   public:
    InterruptedPrinter(core::Interruption& interruption, std::vector<int> ends)
        : interruption_(interruption), ends_(std::move(ends)) {}
    bool available() const override { return true; }
    uint8_t send(uint8_t) override {
      for (int end : ends_) {
        if (end == SIGINT) {
          interruption_.post_break();
        } else {
          interruption_.post_termination(end);
        }
      }
      return core::kPrinterTimeout;
    }

   private:
    core::Interruption& interruption_;
    std::vector<int> ends_;
  };
  const struct {
    std::vector<int> ends;
    int status;
  } cases[] = {
      {{SIGINT, SIGTERM}, 130},
      {{SIGTERM, SIGINT}, 143},
      {{SIGTERM, SIGHUP}, 143},
      {{SIGHUP, SIGTERM}, 129},
  };
  for (const auto& c : cases) {
    core::Interruption interruption;
    consoles::memory::MemoryKeyboard keyboard(interruption);
    keyboard.add_bytes(kWithPrintout);
    core::SilentSpeaker speaker;
    consoles::memory::MemoryDisplay display;
    InterruptedPrinter printer(interruption, c.ends);
    consoles::memory::MemoryConsole console(keyboard, interruption, speaker, display);
    EXPECT_EQ(run_session(console, printer).status(), c.status)
        << "ends " << c.ends[0] << " then " << c.ends[1];
  }
}

// The transcript's output fails at the first question's wait.
TEST(SessionEnds, AFailedWriteStillHandsTheDisplayBackAndClosesThePrinter) {
  class FailingDisplay : public core::Display {
   public:
    void refresh() override { throw core::WriteFailed{28}; }
    void hand_back() override {
      handed_back = true;
      throw core::WriteFailed{28};  // what is left cannot be written either
    }
    bool handed_back = false;
  } display;
  core::Interruption interruption;
  consoles::memory::MemoryKeyboard keyboard(interruption);
  keyboard.add_bytes("\n120\n");
  core::SilentSpeaker speaker;
  consoles::memory::MemoryPrinter printer;
  consoles::memory::MemoryConsole console(keyboard, interruption, speaker, display);
  const Ending ending = run_session(console, printer);
  EXPECT_EQ(ending.kind, EndKind::kWriteFailure);
  EXPECT_EQ(ending.status(), 1);
  EXPECT_NE(ending.diagnostics().find("rlcalc: write error: "), std::string::npos);
  EXPECT_TRUE(display.handed_back);
  EXPECT_TRUE(printer.closed());
}

}  // namespace
}  // namespace frame
