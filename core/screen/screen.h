#pragma once
// The text screen as the program sees it: 25 rows of W cells (a character code
// and an attribute byte), a cursor, the text attribute, the colours, the border
// and the soft-key line, which is always off. It knows nothing of terminals:
// displays read it, and observers hear when a row leaves the top or the screen
// is cleared.

#include <cstdint>
#include <span>
#include <vector>

#include "core/device/devices.h"

namespace core {

struct Cell {
  uint8_t code = ' ';
  uint8_t attribute = 0x07;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

struct Position {
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to the width
  friend constexpr bool operator==(const Position&, const Position&) = default;
};

enum class CursorShape { kHidden, kUnderline, kBlock };

class Screen;

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // Row 1 is about to scroll off the top of the text area.
  virtual void row_scrolling_off(const Screen& screen) = 0;
  // The whole screen is about to be cleared.
  virtual void clearing(const Screen& screen) = 0;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kTextRows = 24;  // row 25 is the soft-key line

  // Starts cleared in attribute 07h, cursor at row 1, column 1 and hidden,
  // colours 7, 0 and 0. The bell sounds on the speaker.
  Screen(int width, Speaker& speaker);

  int width() const { return width_; }
  const Cell& cell(int row, int column) const;
  std::span<const Cell> row(int row) const;

  Position cursor() const { return cursor_; }
  // Places the cursor; the row is kept within 1 to 24, the column within 1 to W.
  void move_cursor(Position p);

  uint8_t attribute() const { return attribute_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  // The border colour handed to the display: d, plus 16 when b is 8 or more.
  int border() const { return border_; }

  CursorShape cursor_shape() const { return cursor_shape_; }
  void set_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }

  // The character writer: bell (7), line ends (10, 13), clear (12), cursor
  // right (28) and left (29); every other code is written at the cursor.
  void put_char(uint8_t code);
  // Moves to column 1 of the next row, scrolling rows 1 to 24 from row 24.
  void line_end();
  // A line end inside a print statement (its fit rule, a tab past the
  // column): the row's line goes on in the next row.
  void break_line();
  // Where the line of a row goes on in the next row, so that the two rows
  // hold one line the program printed: the columns of the row the line
  // holds (the width when it wrapped at the last column; the cursor's column
  // less one when broken inside a print statement), or 0 when it ends here.
  int continued_at(int row) const;
  // Writes a cell in the current attribute without moving the cursor.
  void write_at(Position p, uint8_t code);
  void clear();
  // Error 5 unless f is 0..31, b 0..15 and d 0..15; then nothing changes.
  void set_colours(int f, int b, int d);

  // How many times the text area has scrolled; positions remembered on the
  // screen move up by the difference.
  uint64_t scroll_count() const { return scroll_count_; }

  void add_observer(ScreenObserver* observer);
  void remove_observer(ScreenObserver* observer);

 private:
  void scroll();
  void advance();
  Cell& at(int row, int column);
  std::size_t row_start(int row) const;
  std::size_t stored_row(int row) const;
  // Moves to the next row; the row left holds `held` columns of its line.
  void go_on(int held);

  int width_;
  Speaker& speaker_;
  std::vector<Cell> cells_;
  std::vector<uint8_t> continued_at_;  // per stored row, as cells_
  int top_ = 0;                        // where row 1 is stored
  Position cursor_;
  uint8_t attribute_ = 0x07;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  CursorShape cursor_shape_ = CursorShape::kHidden;
  uint64_t scroll_count_ = 0;
  std::vector<ScreenObserver*> observers_;
};

}  // namespace core
