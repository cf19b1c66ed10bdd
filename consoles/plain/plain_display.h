#pragma once
// The display of plain mode: a transcript of the screen as UTF-8 text. A row
// is written when it scrolls off the top; on a clear and at the end, rows 1 to
// the last one holding a non-blank character. Trailing blanks are cut, and
// there are no colours or escape sequences.
//
// So that a person sees the question being asked, refresh() writes ahead,
// while no key of the answer has been typed yet: the transcript up to the
// last non-blank character before the cursor, a row above the cursor with its
// line end, the cursor's row without one. Everything before the cursor is
// then final: the answer is typed at and after it, and output only goes on
// from it. The rows written ahead are later completed with what is left of
// them, wherever they are by then, so the bytes are the same as without the
// write-ahead; only their timing differs.
//
// When the stream is the terminal the keys are typed at and it echoes them,
// the write-ahead goes through the cursor, blanks included, so the typing
// shows after the question's blank; the typed line the terminal showed is
// then left out of the transcript where it is what the row holds.
//
// The transcript collects in a buffer of the display's own, which goes to the
// stream when it holds a block, at flush() (which the keyboard calls before
// it blocks) and at the hand-back.

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/device/devices.h"
#include "core/screen/screen.h"

namespace consoles::plain {

class PlainDisplay : public core::Display, public core::ScreenObserver {
 public:
  // Watches the screen until hand_back(); the screen must stay until then.
  // `answer_begun` says whether a key of the current answer has been read;
  // while it has, refresh() writes nothing.
  // `terminal_echoes`: the stream is the terminal the keys are typed at,
  // which shows each typed line itself (see echoed()).
  // `write`, when given, takes the transcript's UTF-8 in place of `out`
  // (a console that is given its text as UTF-16), throwing WriteFailed when
  // it fails; `out` is then only flushed.
  PlainDisplay(core::Screen& screen, std::FILE* out, std::function<bool()> answer_begun,
               bool terminal_echoes = false, std::function<void(std::string_view)> write = {});
  PlainDisplay(const PlainDisplay&) = delete;
  PlainDisplay& operator=(const PlainDisplay&) = delete;

  // Writes ahead up to the cursor, into the buffer.
  void refresh() override;
  // Writes the rest of the rows still on the screen, once, flushes, and stops
  // watching the screen.
  void hand_back() override;
  // Sends the buffered transcript on and flushes the stream. Throws
  // WriteFailed.
  void flush() override;

  // The terminal showed `typed` after what was written so far. What it
  // showed is left out of what is written next, where it is the same;
  // otherwise that row is written again, whole, on a line of its own.
  void echoed(std::string_view typed);

  void row_scrolling_off(const core::Screen& screen) override;
  void clearing(const core::Screen& screen) override;

 private:
  static constexpr std::size_t kBlock = 1 << 16;

  // Hands the buffer to the stream. Throws WriteFailed.
  void send();
  void write_rows(const core::Screen& screen);
  // Cells `from` to the end of the row, trailing blanks cut but blanks kept
  // up to `blanks_through`, and a line end when `line_end`.
  void write_cells(std::span<const core::Cell> row, int from, bool line_end,
                   int blanks_through = 0);
  // Leaves the echo out of the bytes written from `start`; false when they
  // do not begin with it.
  bool leave_out_echo(std::size_t start);

  core::Screen& screen_;
  std::FILE* out_;
  std::function<bool()> answer_begun_;
  const bool terminal_echoes_;
  std::function<void(std::string_view)> write_;
  bool handed_back_ = false;
  // What was written ahead: whole rows from the top of the screen, then cells
  // of the row after them.
  int rows_ahead_ = 0;
  int cells_ahead_ = 0;
  std::string pending_;
  std::string echo_;  // shown by the terminal after what was written
};

}  // namespace consoles::plain
