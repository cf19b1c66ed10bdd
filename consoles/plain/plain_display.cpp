#include "consoles/plain/plain_display.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/device/cp437.h"

namespace consoles::plain {
namespace {

// A cell is blank when its code is 0 or a blank, which differ only in bit 5.
constexpr uint8_t kNonBlankBits = 0xDF;

// The row's length without its trailing blanks. Most rows end in many blanks,
// so they are skipped four cells at a time.
int trimmed_length(std::span<const core::Cell> cells) {
  static_assert(sizeof(core::Cell) == 2 && offsetof(core::Cell, code) == 0);
  constexpr uint64_t kCodeBits =
      std::endian::native == std::endian::little ? 0x00DF00DF00DF00DFu : 0xDF00DF00DF00DF00u;
  const auto* bytes = reinterpret_cast<const unsigned char*>(cells.data());
  std::size_t length = cells.size();
  for (uint64_t four; length >= 4; length -= 4) {
    std::memcpy(&four, bytes + 2 * (length - 4), sizeof four);
    if (four & kCodeBits) break;
  }
  while (length > 0 && (cells[length - 1].code & kNonBlankBits) == 0) --length;
  return static_cast<int>(length);
}

}  // namespace

PlainDisplay::PlainDisplay(core::Screen& screen, std::FILE* out, std::function<bool()> answer_begun,
                           bool terminal_echoes, std::function<void(std::string_view)> write)
    : screen_(screen),
      out_(out),
      answer_begun_(std::move(answer_begun)),
      terminal_echoes_(terminal_echoes),
      write_(std::move(write)) {
  screen_.add_observer(this);
}

void PlainDisplay::refresh() {
  if (handed_back_ || (answer_begun_ && answer_begun_())) return;
  const core::Position cursor = screen_.cursor();
  int row = cursor.row;
  int cells = cursor.column - 1;
  if (!terminal_echoes_) {
    cells = trimmed_length(screen_.row(row).first(static_cast<std::size_t>(cells)));
    while (cells == 0 && row > 1) cells = trimmed_length(screen_.row(--row));
    if (cells == 0) return;
  }
  // A row above the cursor's is written with its line end.
  const bool whole_row = row < cursor.row;
  const int target_rows = whole_row ? row : row - 1;
  const int target_cells = whole_row ? 0 : cells;
  if (std::pair(target_rows, target_cells) <= std::pair(rows_ahead_, cells_ahead_)) return;

  for (int r = rows_ahead_ + 1; r <= target_rows; ++r) {
    write_cells(screen_.row(r), std::exchange(cells_ahead_, 0), true);
  }
  rows_ahead_ = target_rows;
  if (target_cells > 0) {
    // An echoing terminal shows the typing at the cursor, so the blanks
    // before it are written too.
    const auto cursor_row =
        screen_.row(target_rows + 1).first(static_cast<std::size_t>(target_cells));
    write_cells(cursor_row, cells_ahead_, false, terminal_echoes_ ? target_cells : 0);
    cells_ahead_ = target_cells;
  }
}

void PlainDisplay::hand_back() {
  if (handed_back_) return;
  handed_back_ = true;
  screen_.remove_observer(this);
  write_rows(screen_);
  flush();
}

void PlainDisplay::flush() {
  send();
  if (std::fflush(out_) != 0) throw core::WriteFailed{errno};
}

void PlainDisplay::send() {
  if (write_) {
    const std::string text = std::exchange(pending_, {});
    if (!text.empty()) write_(text);
    return;
  }
  const bool sent = std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size();
  pending_.clear();
  if (!sent) throw core::WriteFailed{errno};
}

void PlainDisplay::row_scrolling_off(const core::Screen& screen) {
  if (rows_ahead_ > 0) {
    --rows_ahead_;
    return;
  }
  write_cells(screen.row(1), std::exchange(cells_ahead_, 0), true);
}

void PlainDisplay::clearing(const core::Screen& screen) {
  write_rows(screen);
}

void PlainDisplay::write_rows(const core::Screen& screen) {
  int last = core::Screen::kRows;
  while (last > 0 && trimmed_length(screen.row(last)) == 0) --last;
  for (int r = rows_ahead_ + 1; r <= last; ++r) {
    write_cells(screen.row(r), std::exchange(cells_ahead_, 0), true);
  }
  rows_ahead_ = 0;
  cells_ahead_ = 0;
}

void PlainDisplay::echoed(std::string_view typed) {
  if (terminal_echoes_ && !handed_back_) echo_.append(typed);
}

void PlainDisplay::write_cells(std::span<const core::Cell> row, int from, bool line_end,
                               int blanks_through) {
  const int length = trimmed_length(row);
  const int blanks = std::max(blanks_through - std::max(length, from), 0);
  const std::size_t start = pending_.size();
  // A glyph takes at most 4 bytes of UTF-8.
  pending_.resize(start + 4 * static_cast<std::size_t>(std::max(length - from, 0)) +
                  static_cast<std::size_t>(blanks) + 1);
  char* end = pending_.data() + start;
  for (int k = from; k < length; ++k) {
    const uint8_t code = row[static_cast<std::size_t>(k)].code;
    if (code >= 0x20 && code < 0x7F) {
      *end++ = static_cast<char>(code);  // printable ASCII is its own glyph
    } else {
      std::string glyph;
      core::append_utf8(glyph, core::cp437_glyph(code));
      end = std::copy(glyph.begin(), glyph.end(), end);
    }
  }
  end = std::fill_n(end, blanks, ' ');
  if (line_end) *end++ = '\n';
  pending_.resize(static_cast<std::size_t>(end - pending_.data()));
  if (!echo_.empty() && !leave_out_echo(start)) {
    // The terminal's line holds something else: the row again, whole, on a
    // line of its own.
    const bool echo_ended_line = echo_.ends_with('\n');
    echo_.clear();
    pending_.resize(start);
    if (!echo_ended_line) pending_ += '\n';
    return write_cells(row, 0, line_end, blanks_through);
  }
  if (pending_.size() >= kBlock) send();
}

// The terminal already shows the typed line after what was written: where
// that is what the transcript writes next, it is left out. Blanks typed
// before the line end show as nothing, as the cut trailing blanks do.
bool PlainDisplay::leave_out_echo(std::size_t start) {
  const std::string_view written = std::string_view(pending_).substr(start);
  std::string_view shown = echo_;
  if (shown.ends_with('\n')) {
    shown.remove_suffix(1);
    shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    if (!written.starts_with(shown) || !written.substr(shown.size()).starts_with('\n'))
      return false;
    pending_.erase(start, shown.size() + 1);
  } else {
    if (!written.starts_with(shown)) return false;
    pending_.erase(start, shown.size());
  }
  echo_.clear();
  return true;
}

}  // namespace consoles::plain
