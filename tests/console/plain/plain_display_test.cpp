/*
 * Drives a Screen held in memory and checks the text that the PlainDisplay watching it writes to a
 * memory stream. Rows go out when they scroll off the top, when the screen is cleared, or at
 * hand_back, which writes what remains and ends the watching.
 */
#include "console/plain/plain_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/memory/memory_devices.h"

namespace console {
namespace {

class PlainDisplayTest : public ::testing::Test {
 protected:
  // open_memstream is sure to have buffer_ and size_ current only after a flush or close, so a
  // transcript read mid-test relies on the display having flushed.
  PlainDisplayTest() : stream_(open_memstream(&buffer_, &size_)), display_(screen_, stream_) {}
  ~PlainDisplayTest() override {
    std::fclose(stream_);
    // The buffer belongs to the caller, and closing may still move it, so it is freed after
    // fclose.
    std::free(buffer_);
  }

  // What has reached the stream so far.
  std::string transcript() const { return std::string(buffer_, size_); }

  void put(std::string_view text) {
    for (char c : text) screen_.put_char(static_cast<uint8_t>(c));
  }

  SilentSpeaker speaker_;
  Screen screen_{80, speaker_};
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  // Declared after buffer_ and size_, whose initializers would otherwise run later and could
  // overwrite what open_memstream stored.
  std::FILE* stream_;
  PlainDisplay display_;
};

TEST_F(PlainDisplayTest, AnEmptyScreenLeavesNoTranscript) {
  screen_.clear();
  display_.hand_back();
  EXPECT_EQ(transcript(), "");
}

TEST_F(PlainDisplayTest, TheEndWritesRowsUpToTheLastNonBlankOne) {
  // The second \r leaves row 2 empty, which is kept as a bare newline because row 3 has text; the
  // code 0 and the space below count as blank.
  put("FIRST   \r\r  THIRD");
  screen_.write_at({6, 1}, 0);
  screen_.write_at({7, 5}, ' ');
  EXPECT_EQ(transcript(), "");
  display_.hand_back();
  EXPECT_EQ(transcript(), "FIRST\n\n  THIRD\n");
}

TEST_F(PlainDisplayTest, CodesShowAsTheirGlyphsAndCodeZeroAsABlank) {
  const uint8_t codes[] = {1, 0, 'A', 0xB0, 127, 0x88, 0};
  for (int k = 0; k < 7; ++k) screen_.write_at({1, k + 1}, codes[k]);
  display_.hand_back();
  EXPECT_EQ(transcript(), "\u263A A\u2591\u2302\u00EA\n");
}

TEST_F(PlainDisplayTest, ARowIsWrittenAsItScrollsOffTheTop) {
  for (int r = 1; r <= 24; ++r) {
    put(r == 2 ? "" : "ROW " + std::to_string(r));
    if (r < 24) screen_.line_end();
  }
  // Row 24 was left without a line end, so this is the first one to scroll.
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

TEST(PlainDisplayNarrow, AFullFortyColumnRowIsOneLine) {
  SilentSpeaker speaker;
  Screen screen(40, speaker);
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  PlainDisplay display(screen, stream);
  for (int i = 0; i < 41; ++i) screen.put_char('x');
  display.hand_back();
  EXPECT_EQ(std::string(buffer, size), std::string(40, 'x') + "\nx\n");
  std::fclose(stream);
  std::free(buffer);
}

}  // namespace
}  // namespace console
