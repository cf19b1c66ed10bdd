#include "console/plain/plain_display.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"

namespace console {
namespace {

bool is_blank(const Cell& cell) {
  return cell.code == 0 || cell.code == ' ';
}

std::span<const Cell> without_trailing_blanks(std::span<const Cell> row) {
  const auto last = std::find_if_not(row.rbegin(), row.rend(), is_blank);
  return row.first(static_cast<std::size_t>(row.rend() - last));
}

}  // namespace

PlainDisplay::PlainDisplay(Screen& screen, std::FILE* out) : screen_(screen), out_(out) {
  screen_.add_observer(this);
}

void PlainDisplay::hand_back() {
  if (handed_back_) return;
  handed_back_ = true;
  screen_.remove_observer(this);
  write_rows(screen_);
}

void PlainDisplay::row_scrolling_off(const Screen& screen) {
  write_row(screen.row(1));
}

void PlainDisplay::clearing(const Screen& screen) {
  write_rows(screen);
}

void PlainDisplay::write_rows(const Screen& screen) {
  int last = Screen::kRows;
  while (last > 0 && without_trailing_blanks(screen.row(last)).empty()) --last;
  for (int r = 1; r <= last; ++r) write_row(screen.row(r));
}

void PlainDisplay::write_row(std::span<const Cell> row) {
  std::string line;
  for (const Cell& cell : without_trailing_blanks(row)) append_utf8(line, cp437_glyph(cell.code));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

}  // namespace console
