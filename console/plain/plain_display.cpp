/*
 * Copies a screen to a stream as text, writing each piece of a row once. refresh() writes ahead up
 * to the cursor; scrolling, clearing and hand_back() write what is left. They share rows_ahead_,
 * the top rows already written with line ends, and cells_ahead_, the cells already written of the
 * row after those.
 */
#include "console/plain/plain_display.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/cp437.h"

namespace console {
namespace {

bool is_blank(const Cell& cell) {
  return cell.code == 0 || cell.code == ' ';
}

int trimmed_length(std::span<const Cell> cells) {
  const auto last = std::find_if_not(cells.rbegin(), cells.rend(), is_blank);
  // For "AB" and two blanks, last stops at B, and the distance to rend() is 2.
  return static_cast<int>(cells.rend() - last);
}

}  // namespace

PlainDisplay::PlainDisplay(Screen& screen, std::FILE* out, std::function<bool()> answer_begun)
    : screen_(screen), out_(out), answer_begun_(std::move(answer_begun)) {
  screen_.add_observer(this);
}

void PlainDisplay::refresh() {
  if (handed_back_ || (answer_begun_ && answer_begun_())) return;
  const Position cursor = screen_.cursor();
  int row = cursor.row;
  int cells = trimmed_length(screen_.row(row).first(static_cast<std::size_t>(cursor.column - 1)));
  while (cells == 0 && row > 1) cells = trimmed_length(screen_.row(--row));
  if (cells == 0) return;
  // A row above the cursor's is written with its line end.
  const bool whole_row = row < cursor.row;
  const int target_rows = whole_row ? row : row - 1;
  const int target_cells = whole_row ? 0 : cells;
  // Pairs compare by rows first, then cells, so a cursor that moved back writes nothing twice.
  if (std::pair(target_rows, target_cells) <= std::pair(rows_ahead_, cells_ahead_)) return;

  for (int r = rows_ahead_ + 1; r <= target_rows; ++r) {
    write_cells(screen_.row(r), std::exchange(cells_ahead_, 0), true);
  }
  rows_ahead_ = target_rows;
  // With 5 cells out and 9 wanted in the same row, only cells 5 to 8 follow.
  if (target_cells > 0) {
    const auto cursor_row =
        screen_.row(target_rows + 1).first(static_cast<std::size_t>(target_cells));
    write_cells(cursor_row, cells_ahead_, false);
    cells_ahead_ = target_cells;
  }
}

void PlainDisplay::hand_back() {
  if (handed_back_) return;
  // Set before writing, so that a call after a failed write does not start over.
  handed_back_ = true;
  screen_.remove_observer(this);
  write_rows(screen_);
  flush();
}

void PlainDisplay::flush() {
  if (std::fflush(out_) != 0) throw WriteFailed{errno};
}

void PlainDisplay::row_scrolling_off(const Screen& screen) {
  // Row 1 is already out. The other rows move up by one, so the count drops while cells_ahead_
  // still fits its row.
  if (rows_ahead_ > 0) {
    --rows_ahead_;
    return;
  }
  write_cells(screen.row(1), std::exchange(cells_ahead_, 0), true);
}

void PlainDisplay::clearing(const Screen& screen) {
  write_rows(screen);
}

void PlainDisplay::write_rows(const Screen& screen) {
  int last = Screen::kRows;
  while (last > 0 && trimmed_length(screen.row(last)) == 0) --last;
  for (int r = rows_ahead_ + 1; r <= last; ++r) {
    write_cells(screen.row(r), std::exchange(cells_ahead_, 0), true);
  }
  rows_ahead_ = 0;
  cells_ahead_ = 0;
}

void PlainDisplay::write_cells(std::span<const Cell> row, int from, bool line_end) {
  line_.clear();
  // A row now shorter than from adds no text, only the line end if asked for.
  const int length = trimmed_length(row);
  for (int k = from; k < length; ++k) {
    const uint8_t code = row[static_cast<std::size_t>(k)].code;
    if (code >= 0x20 && code < 0x7F) {
      line_ += static_cast<char>(code);  // printable ASCII is its own glyph
    } else {
      append_utf8(line_, cp437_glyph(code));
    }
  }
  if (line_end) line_ += '\n';
  if (std::fwrite(line_.data(), 1, line_.size(), out_) != line_.size()) throw WriteFailed{errno};
}

}  // namespace console
