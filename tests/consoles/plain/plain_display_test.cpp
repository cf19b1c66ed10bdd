#include "consoles/plain/plain_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "consoles/memory/memory_devices.h"

namespace consoles::plain {
namespace {

// For displays that are never refreshed, where the answer does not matter.
bool no_answer() {
  return false;
}

class PlainDisplayTest : public ::testing::Test {
 protected:
  PlainDisplayTest()
      : stream_(open_memstream(&buffer_, &size_)), display_(screen_, stream_, no_answer) {}
  ~PlainDisplayTest() override {
    std::fclose(stream_);
    std::free(buffer_);
  }

  // What the display has written so far.
  std::string transcript() {
    display_.flush();
    return std::string(buffer_, size_);
  }

  void put(std::string_view text) {
    for (char c : text) screen_.put_char(static_cast<uint8_t>(c));
  }

  core::SilentSpeaker speaker_;
  core::Screen screen_{80, speaker_};
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
  PlainDisplay display_;
};

TEST_F(PlainDisplayTest, AnEmptyScreenLeavesNoTranscript) {
  screen_.clear();
  display_.hand_back();
  EXPECT_EQ(transcript(), "");
}

TEST_F(PlainDisplayTest, TheEndWritesRowsUpToTheLastNonBlankOne) {
  put("FIRST   \r\r  THIRD");
  screen_.write_at({6, 1}, 0);
  screen_.write_at({7, 5}, ' ');
  EXPECT_EQ(transcript(), "");
  display_.hand_back();
  EXPECT_EQ(transcript(), "FIRST\n\n  THIRD\n");
}

TEST(PlainDisplayRows, TrailingBlanksAreCutWhereverTheLastCharacterStands) {
  for (int column = 1; column <= 80; ++column) {
    core::SilentSpeaker speaker;
    core::Screen screen(80, speaker);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    PlainDisplay display(screen, stream, no_answer);
    screen.write_at({1, column}, 'x');
    for (int k = column + 1; k <= 80; k += 2) screen.write_at({1, k}, 0);
    display.hand_back();
    EXPECT_EQ(std::string(buffer, size), std::string(column - 1, ' ') + "x\n") << column;
    std::fclose(stream);
    std::free(buffer);
  }
}

TEST_F(PlainDisplayTest, CodesShowAsTheirGlyphsAndCodeZeroAsABlank) {
  const uint8_t codes[] = {1, 0, 'A', 0xB0, 127, 0x88, 0};
  for (int k = 0; k < 7; ++k) screen_.write_at({1, k + 1}, codes[k]);
  display_.hand_back();
  EXPECT_EQ(transcript(), "\u263A A\u2591\u2302\u00EA\n");
}

// A console given its text otherwise than as bytes gets the transcript in
// the same blocks, and the stream nothing.
TEST_F(PlainDisplayTest, AWriterTakesTheTranscriptInPlaceOfTheStream) {
  std::string written;
  PlainDisplay display(screen_, stream_, no_answer, false,
                       [&](std::string_view text) { written += text; });
  screen_.write_at({1, 1}, 0x82);
  screen_.write_at({2, 3}, 'x');
  display.hand_back();
  EXPECT_EQ(written, "\u00E9\n  x\n");
  EXPECT_EQ(transcript(), "");
}

TEST_F(PlainDisplayTest, ARowIsWrittenAsItScrollsOffTheTop) {
  for (int r = 1; r <= 24; ++r) {
    put(r == 2 ? "" : "ROW " + std::to_string(r));
    if (r < 24) screen_.line_end();
  }
  screen_.line_end();
  EXPECT_EQ(transcript(), "ROW 1\n");
  screen_.line_end();
  EXPECT_EQ(transcript(), "ROW 1\n\n");
}

TEST_F(PlainDisplayTest, AClearWritesTheScreenFirst) {
  screen_.set_colours(15, 1, 4);
  put("BEFORE\rCLEAR");
  screen_.clear();
  EXPECT_EQ(transcript(), "BEFORE\nCLEAR\n");
  put("AFTER");
  display_.hand_back();
  EXPECT_EQ(transcript(), "BEFORE\nCLEAR\nAFTER\n");
}

TEST_F(PlainDisplayTest, HandBackWritesOnceAndStopsWatching) {
  put("LAST");
  display_.refresh();
  display_.hand_back();
  display_.hand_back();
  screen_.clear();
  for (int r = 0; r < 30; ++r) screen_.line_end();
  EXPECT_EQ(transcript(), "LAST\n");
}

TEST_F(PlainDisplayTest, OutputWaitsInTheBufferUntilFlushed) {
  put("ROW\r");
  screen_.clear();
  std::fflush(stream_);
  EXPECT_EQ(std::string(buffer_, size_), "");
  display_.flush();
  EXPECT_EQ(std::string(buffer_, size_), "ROW\n");
}

// The same screen output on two displays, one of which is refreshed at the
// key waits: the transcripts must end the same, byte for byte.
class WriteAhead : public ::testing::Test {
 protected:
  struct Transcribed {
    explicit Transcribed(const bool& answer_begun)
        : stream(open_memstream(&buffer, &size)),
          display(screen, stream, [&answer_begun] { return answer_begun; }) {}
    ~Transcribed() {
      std::fclose(stream);
      std::free(buffer);
    }
    std::string text() {
      display.flush();
      return std::string(buffer, size);
    }
    core::SilentSpeaker speaker;
    core::Screen screen{80, speaker};
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream;
    PlainDisplay display;
  };

  void put(std::string_view text) {
    for (Transcribed* t : {&refreshed_, &reference_})
      for (char c : text) t->screen.put_char(static_cast<uint8_t>(c));
  }
  // Typing as the line editor does: each code written at the cursor, which
  // then moves right, wrapping and scrolling.
  void type(std::string_view text) {
    for (Transcribed* t : {&refreshed_, &reference_}) {
      for (char c : text) {
        t->screen.write_at(t->screen.cursor(), static_cast<uint8_t>(c));
        t->screen.put_char(28);
      }
    }
  }
  // A key wait: the refreshed display writes ahead; returns what it has
  // written so far.
  std::string wait_for_key() {
    refreshed_.display.refresh();
    return refreshed_.text();
  }
  void expect_same_end() {
    refreshed_.display.hand_back();
    reference_.display.hand_back();
    EXPECT_EQ(refreshed_.text(), reference_.text());
  }

  bool answer_begun_ = false;
  Transcribed refreshed_{answer_begun_};
  Transcribed reference_{answer_begun_};
};

TEST_F(WriteAhead, WritesUpToTheLastCharacterBeforeTheCursorWithoutALineEnd) {
  put("TITLE\r\r\rENTER AC RMS VOLTAGE? ");
  EXPECT_EQ(wait_for_key(), "TITLE\n\n\nENTER AC RMS VOLTAGE?");
  EXPECT_EQ(wait_for_key(), "TITLE\n\n\nENTER AC RMS VOLTAGE?");  // nothing twice
  type("120");
  put("\rENTER AC RMS CURRENT? ");
  EXPECT_EQ(wait_for_key(), "TITLE\n\n\nENTER AC RMS VOLTAGE? 120\nENTER AC RMS CURRENT?");
  expect_same_end();
}

TEST_F(WriteAhead, AnEmptyAnswerLeavesTheWithheldBlankUnwritten) {
  put("CONTINUE? ");
  EXPECT_EQ(wait_for_key(), "CONTINUE?");
  put("\r\r");
  expect_same_end();
  EXPECT_EQ(refreshed_.text(), "CONTINUE?\n");
}

TEST_F(WriteAhead, BlankRowsBeforeTheCursorWaitForTextAfterThem) {
  put("A\r\r\r");
  EXPECT_EQ(wait_for_key(), "A\n");
  put("\r");
  for (Transcribed* t : {&refreshed_, &reference_}) t->screen.clear();
  EXPECT_EQ(refreshed_.text(), "A\n");
  put("B? ");
  EXPECT_EQ(wait_for_key(), "A\nB?");
  expect_same_end();
}

TEST_F(WriteAhead, NothingIsWrittenOnceTheAnswerIsBegun) {
  put("ENTER AC RMS VOLTAGE? ");
  EXPECT_EQ(wait_for_key(), "ENTER AC RMS VOLTAGE?");
  type("12");
  answer_begun_ = true;  // the answer may still be edited
  EXPECT_EQ(wait_for_key(), "ENTER AC RMS VOLTAGE?");
  for (Transcribed* t : {&refreshed_, &reference_}) {
    t->screen.put_char(29);
    t->screen.write_at(t->screen.cursor(), ' ');
  }
  answer_begun_ = false;
  put("\r");
  expect_same_end();
  EXPECT_EQ(refreshed_.text(), "ENTER AC RMS VOLTAGE? 1\n");
}

// The prompt row written in part at the wait is completed when it scrolls off,
// after a long answer on the bottom row has wrapped and scrolled the screen.
TEST_F(WriteAhead, APromptRowCompletedAfterItsAnswerWrapsAndScrolls) {
  for (int r = 1; r < 24; ++r) put("ROW " + std::to_string(r) + "\r");
  put("ENTER AC RMS VOLTAGE? ");
  std::string ahead;
  for (int r = 1; r < 24; ++r) ahead += "ROW " + std::to_string(r) + "\n";
  EXPECT_EQ(wait_for_key(), ahead + "ENTER AC RMS VOLTAGE?");
  type(std::string(150, '7'));  // two more rows, each a scroll
  EXPECT_EQ(refreshed_.text(), ahead + "ENTER AC RMS VOLTAGE?");
  put("\r");
  for (int r = 0; r < 21; ++r) put("\r");  // the prompt row reaches the top and leaves
  EXPECT_EQ(refreshed_.text(), ahead + "ENTER AC RMS VOLTAGE? " + std::string(58, '7') + "\n");
  expect_same_end();
}

// A long answer refused with ?Redo from start: the question is asked again
// below it, and the second wait writes the answer's rows and the message.
TEST_F(WriteAhead, ARedoFromStartAfterALongAnswer) {
  put("\r\rENTER AC RMS VOLTAGE? ");
  EXPECT_EQ(wait_for_key(), "\n\nENTER AC RMS VOLTAGE?");
  type(std::string(100, 'X'));
  put("\r?Redo from start\rENTER AC RMS VOLTAGE? ");
  EXPECT_EQ(wait_for_key(), "\n\nENTER AC RMS VOLTAGE? " + std::string(58, 'X') + "\n" +
                                std::string(42, 'X') + "\n?Redo from start\nENTER AC RMS VOLTAGE?");
  type("120");
  put("\r");
  for (Transcribed* t : {&refreshed_, &reference_}) t->screen.clear();
  EXPECT_EQ(refreshed_.text(), reference_.text());
  expect_same_end();
}

TEST(PlainDisplayNarrow, AFullFortyColumnRowIsOneLine) {
  core::SilentSpeaker speaker;
  core::Screen screen(40, speaker);
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  PlainDisplay display(screen, stream, no_answer);
  for (int i = 0; i < 41; ++i) screen.put_char('x');
  display.hand_back();
  EXPECT_EQ(std::string(buffer, size), std::string(40, 'x') + "\nx\n");
  std::fclose(stream);
  std::free(buffer);
}

// A display on the terminal the keys are typed at, which echoes them: the
// question goes out through its blank, and the line the terminal showed is
// left out where it is what the row holds, or else the row is written again.
TEST(EchoingTerminal, LeavesOutTheLineTheTerminalShowed) {
  struct Case {
    std::string typed;  // what the program read, as the terminal echoed it
    std::string taken;  // what the line editor put on the row
    std::string expected;
  };
  const std::string kLong(80, 'a');
  const Case cases[] = {
      {"120\n", "120", "V? 120\nNEXT? "},
      {"\n", "", "V? \nNEXT? "},
      {"12  \n", "12  ", "V? 12  \nNEXT? "},  // typed blanks show as nothing
      {"a\t5\n", "a    5", "V? a\t5\nV? a    5\nNEXT? "},
      {"12", "12", "V? 12\nNEXT? "},  // ended without Enter: the line end follows
      {"12", "1", "V? 12\nV? 1\nNEXT? "},
      {"12\n", "123", "V? 12\nV? 123\nNEXT? "},  // the row holds more than was shown
      // A line longer than the row's rest, which wraps onto the next row.
      {kLong + "\n", kLong, "V? " + kLong + "\nV? " + kLong.substr(0, 77) + "\naaa\nNEXT? "},
  };
  for (const Case& c : cases) {
    core::SilentSpeaker speaker;
    core::Screen screen{80, speaker};
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    {
      bool answer_begun = false;
      PlainDisplay display(
          screen, stream, [&answer_begun] { return answer_begun; }, true);
      for (char ch : std::string_view("V? ")) screen.put_char(static_cast<uint8_t>(ch));
      display.refresh();
      display.flush();
      std::fwrite(c.typed.data(), 1, c.typed.size(), stream);  // the terminal's echo
      display.echoed(c.typed);
      answer_begun = true;
      for (char ch : c.taken) {
        screen.write_at(screen.cursor(), static_cast<uint8_t>(ch));
        screen.put_char(28);
      }
      answer_begun = false;
      for (char ch : std::string_view("\rNEXT? ")) screen.put_char(static_cast<uint8_t>(ch));
      display.refresh();
      display.flush();
    }
    std::fclose(stream);
    EXPECT_EQ(std::string(buffer, size), c.expected) << c.typed;
    std::free(buffer);
  }
}

}  // namespace
}  // namespace consoles::plain
