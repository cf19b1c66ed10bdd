#include "consoles/terminal/renderer.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "consoles/terminal/signals.h"
#include "core/device/cp437.h"
#include "core/screen/viewport.h"

namespace consoles::terminal {
namespace {

// Up to this many changed cells are drawn with the cursor left in view.
constexpr int kMostChangesWithCursorShown = 16;

attr_t style_attributes(const CellStyle& style) {
  return (style.bold ? A_BOLD : A_NORMAL) | (style.blink ? A_BLINK : A_NORMAL);
}

}  // namespace

char32_t terminal_glyph(uint8_t code, bool utf8) {
  const char32_t glyph = core::cp437_glyph(code);
  return utf8 || glyph < 128 ? glyph : U'?';
}

std::string screen_rows_text(const core::Screen& screen, int rows, int columns, ColourMode mode,
                             bool utf8) {
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    std::span<const core::Cell> cells = screen.row(row);
    // A terminal too narrow for the row wraps it; its trailing blanks would
    // only wrap into rows of their own.
    if (columns < screen.width())
      while (!cells.empty() && (cells.back().code == ' ' || cells.back().code == 0))
        cells = cells.first(cells.size() - 1);
    std::optional<CellStyle> current;
    for (const core::Cell& cell : cells) {
      const CellStyle style = cell_style(cell.attribute, mode);
      if (style != current) text += sgr(style, mode);
      current = style;
      core::append_utf8(text, terminal_glyph(cell.code, utf8));
    }
    text += "\033[0m\r\n";
  }
  return text;
}

Renderer::Renderer(const core::Screen& screen, ColourMode mode, bool utf8,
                   CursorShapeSequences shapes)
    : screen_(screen), mode_(mode), utf8_(utf8), shapes_(std::move(shapes)) {}

int Renderer::top() const {
  return core::first_visible_cell(core::Screen::kRows, LINES, screen_.cursor().row);
}

int Renderer::left() const {
  return core::first_visible_cell(screen_.width(), COLS, screen_.cursor().column);
}

void Renderer::draw(bool full) {
  if (full) clearok(curscr, TRUE);
  use_text_colours_as_default();
  const int first_line = top();
  const int left = this->left();
  const CellStyle border = border_style(screen_.border() & 15, mode_);
  std::vector<cchar_t> line(COLS + 1);
  std::vector<cchar_t> shown(COLS + 1);
  int changed = 0;
  for (int y = 0; y < LINES; ++y) {
    const int row = y - first_line + 1;
    for (int x = 0; x < COLS; ++x) {
      const int column = x - left + 1;
      const bool inside =
          row >= 1 && row <= core::Screen::kRows && column >= 1 && column <= screen_.width();
      const core::Cell cell = inside ? screen_.cell(row, column) : core::Cell{};
      const CellStyle style = inside ? cell_style(cell.attribute, mode_) : border;
      const wchar_t glyph[] = {static_cast<wchar_t>(terminal_glyph(cell.code, utf8_)), L'\0'};
      setcchar(&line[x], glyph, style_attributes(style), colour_pair(style), nullptr);
    }
    mvwin_wchnstr(stdscr, y, 0, shown.data(), COLS);
    for (int x = 0; x < COLS; ++x)
      changed += std::memcmp(&line[x], &shown[x], sizeof(cchar_t)) != 0 ? 1 : 0;
    mvwadd_wchnstr(stdscr, y, 0, line.data(), COLS);
  }

  // While many cells change, the cursor hides, so that it does not run across
  // the screen; a few, like a typed character, it stays for.
  const core::CursorShape shape = screen_.cursor_shape();
  const int y = first_line + screen_.cursor().row - 1;
  const int x = left + screen_.cursor().column - 1;
  const bool visible =
      shape != core::CursorShape::kHidden && y >= 0 && y < LINES && x >= 0 && x < COLS;
  if (!visible || full || changed > kMostChangesWithCursorShown) curs_set(0);
  if (visible) wmove(stdscr, y, x);
  wnoutrefresh(stdscr);
  doupdate();
  if (!visible) return;
  if (shape != shape_shown_) {
    write_terminal(shape == core::CursorShape::kBlock ? shapes_.block : shapes_.underline);
    set_cursor_shape_changed(true);
    shape_shown_ = shape;
  }
  curs_set(1);
}

// ncurses ends every update in pair 0 and starts the next from there, so with
// pair 0 in the colours text is written in, a typed character costs no colour
// change.
void Renderer::use_text_colours_as_default() {
  if (mode_ == ColourMode::kNone) return;
  const CellStyle text = cell_style(screen_.attribute(), mode_);
  const std::pair colours{text.foreground, text.background};
  if (colours == default_colours_) return;
  assume_default_colors(text.foreground, text.background);
  default_colours_ = colours;
}

short Renderer::colour_pair(const CellStyle& style) {
  if (mode_ == ColourMode::kNone) return 0;
  if (std::pair{style.foreground, style.background} == default_colours_) return 0;
  const auto [it, added] = pairs_.try_emplace({style.foreground, style.background}, 0);
  if (added && static_cast<int>(pairs_.size()) < COLOR_PAIRS) {
    it->second = static_cast<short>(pairs_.size());
    init_pair(it->second, static_cast<short>(style.foreground),
              static_cast<short>(style.background));
  }
  return it->second;
}

}  // namespace consoles::terminal
