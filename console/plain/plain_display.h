#pragma once
// The display of plain mode: a transcript of the screen as UTF-8 text. A row
// is written when it scrolls off the top; on a clear and at the end, rows 1 to
// the last one holding a non-blank character. Trailing blanks are cut, and
// there are no colours or escape sequences.

#include <cstdio>
#include <span>

#include "console/devices.h"
#include "console/screen.h"

namespace console {

class PlainDisplay : public Display, public ScreenObserver {
 public:
  // Watches the screen until hand_back(); the screen must stay until then.
  PlainDisplay(Screen& screen, std::FILE* out);
  PlainDisplay(const PlainDisplay&) = delete;
  PlainDisplay& operator=(const PlainDisplay&) = delete;

  void refresh() override {}
  // Writes the rows still on the screen, once, and stops watching it.
  void hand_back() override;

  void row_scrolling_off(const Screen& screen) override;
  void clearing(const Screen& screen) override;

 private:
  void write_rows(const Screen& screen);
  void write_row(std::span<const Cell> row);

  Screen& screen_;
  std::FILE* out_;
  bool handed_back_ = false;
};

}  // namespace console
