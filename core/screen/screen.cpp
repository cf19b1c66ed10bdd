/*
 * Keeps the text screen's cells, cursor and colours, and turns character codes into changes to
 * them. A printable code goes from put_char to advance and, at the last column, on through go_on
 * to line_end, which scrolls when the cursor is on the bottom text row. Cells and continuation
 * marks are both found through row_start, so the one ring offset top_ serves both. Observers are
 * called before a scroll or a clear alters any cell.
 */
#include "core/screen/screen.h"

#include <algorithm>

#include "arith/run_error.h"

namespace core {

Screen::Screen(int width, Speaker& speaker)
    : width_(width),
      speaker_(speaker),
      cells_(static_cast<std::size_t>(kRows * width)),
      continued_at_(kRows) {
  clear();
}

// The text rows are a ring, so that a scroll moves no cells: row 1 is stored
// at top_. The soft-key line keeps the last place.
std::size_t Screen::row_start(int row) const {
  int stored = row - 1;
  if (row <= kTextRows) {
    stored += top_;
    // With top_ at 23, row 1 is stored at 23 and row 2 at 24, which wraps to 0.
    if (stored >= kTextRows) stored -= kTextRows;
  }
  return static_cast<std::size_t>(stored * width_);
}

const Cell& Screen::cell(int row, int column) const {
  return cells_[row_start(row) + static_cast<std::size_t>(column - 1)];
}

std::span<const Cell> Screen::row(int row) const {
  return std::span<const Cell>(cells_).subspan(row_start(row), static_cast<std::size_t>(width_));
}

Cell& Screen::at(int row, int column) {
  return cells_[row_start(row) + static_cast<std::size_t>(column - 1)];
}

void Screen::move_cursor(Position p) {
  cursor_.row = std::clamp(p.row, 1, kTextRows);
  cursor_.column = std::clamp(p.column, 1, width_);
}

void Screen::put_char(uint8_t code) {
  switch (code) {
    case 7:
      speaker_.sound(Sound::kBell);
      return;
    case 10:
    case 13:
      line_end();
      return;
    case 12:
      clear();
      return;
    case 28:
      advance();
      return;
    case 29:
      // From column 1 the cursor goes back to the last column of the row above; at row 1, column 1
      // it stays.
      if (cursor_.column > 1) {
        --cursor_.column;
      } else if (cursor_.row > 1) {
        --cursor_.row;
        cursor_.column = width_;
      }
      return;
    default:
      at(cursor_.row, cursor_.column) = Cell{code, attribute_};
      advance();
  }
}

void Screen::advance() {
  if (cursor_.column < width_) {
    ++cursor_.column;
  } else {
    go_on(width_);
  }
}

std::size_t Screen::stored_row(int row) const {
  return row_start(row) / static_cast<std::size_t>(width_);
}

int Screen::continued_at(int row) const {
  return continued_at_[stored_row(row)];
}

void Screen::break_line() {
  go_on(cursor_.column - 1);
}

void Screen::go_on(int held) {
  // The stored place is taken first because line_end moves the cursor and may turn the ring; the
  // mark is set last because line_end zeroes it.
  const std::size_t stored = stored_row(cursor_.row);
  line_end();
  continued_at_[stored] = static_cast<uint8_t>(held);
}

void Screen::line_end() {
  continued_at_[stored_row(cursor_.row)] = 0;
  cursor_.column = 1;
  if (cursor_.row >= kTextRows) {
    cursor_.row = kTextRows;
    scroll();
  } else {
    ++cursor_.row;
  }
}

void Screen::write_at(Position p, uint8_t code) {
  if (p.row < 1 || p.row > kRows || p.column < 1 || p.column > width_) return;
  at(p.row, p.column) = Cell{code, attribute_};
}

void Screen::scroll() {
  // Row 1 must still read as the row about to leave. The loop walks observers_ itself, so a
  // callback must not add or remove observers.
  for (ScreenObserver* observer : observers_) observer->row_scrolling_off(*this);
  top_ = top_ + 1 == kTextRows ? 0 : top_ + 1;
  // With top_ moved on, row 24 is the place row 1 had, so its old cells and mark are cleared.
  const auto bottom = cells_.begin() + static_cast<std::ptrdiff_t>(row_start(kTextRows));
  std::fill(bottom, bottom + width_, Cell{' ', attribute_});
  continued_at_[stored_row(kTextRows)] = 0;
  ++scroll_count_;
}

void Screen::clear() {
  for (ScreenObserver* observer : observers_) observer->clearing(*this);
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute_});
  // The soft-key line is off from the start and nothing switches it on: it
  // is drawn again in its off form, code 0 shown blank.
  const auto w = static_cast<std::ptrdiff_t>(width_);
  std::fill(cells_.begin() + kTextRows * w, cells_.end(), Cell{0, attribute_});
  std::fill(continued_at_.begin(), continued_at_.end(), 0);
  top_ = 0;
  cursor_ = Position{1, 1};
}

void Screen::set_colours(int f, int b, int d) {
  if (f < 0 || f > 31 || b < 0 || b > 15 || d < 0 || d > 15) {
    arith::raise_error(arith::kIllegalFunctionCall);
  }
  foreground_ = f;
  background_ = b;
  // For f = 20 and b = 9 this is 4 + 16 + 80h = 94h; the 8 that b % 8 drops shows up as 16 in
  // border_.
  attribute_ = static_cast<uint8_t>((f % 16) + 16 * (b % 8) + (f >= 16 ? 0x80 : 0));
  border_ = d + (b >= 8 ? 16 : 0);
}

void Screen::add_observer(ScreenObserver* observer) {
  observers_.push_back(observer);
}

void Screen::remove_observer(ScreenObserver* observer) {
  std::erase(observers_, observer);
}

}  // namespace core
