#pragma once
// The devices of the browser edition: the keys, screen, sound and printer of
// the web page around the program (web/rlcalc.js). The program waits for a
// key by suspending itself (Asyncify) until the page's next key event.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/devices.h"
#include "console/screen.h"

namespace console::web {

class PageKeyboard : public Keyboard {
 public:
  std::optional<Key> read_key() override;
};

// Square-wave tones queued in the page's audio; the program never waits.
class PageSpeaker : public Speaker {
 public:
  void sound(Sound sound) override;
};

// Collects one report; the page offers it as a file once it is complete.
class PagePrinter : public Printer {
 public:
  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  // Hands the bytes printed since the last job to the page as one job.
  uint8_t end_job() override;

 private:
  std::string job_;
};

class PageDisplay : public Display {
 public:
  explicit PageDisplay(const Screen& screen);
  // Shows the screen.
  void refresh() override;
  void hand_back() override { refresh(); }

 private:
  const Screen& screen_;
  std::vector<uint32_t> cells_;  // per cell: the glyph's code point << 8 | attribute
  std::array<uint32_t, 256> glyphs_;
};

// The width the page chose at start: 80 columns, or 40 in a narrow window.
int page_columns();
enum class End { kOrderly, kError, kBreak };
// Shows how the run ended, with its exit status, and waits for Run again.
void end_run(End end, int status);

}  // namespace console::web
