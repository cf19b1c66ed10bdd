#pragma once
// The line editor: reads one answer line at the cursor, drawing every key's
// effect on the screen at once. Keys it cannot use are refused with the
// two-tone signal; Ctrl-C and a pending break throw BreakRequested, a pending
// termination TerminationRequested. The display is refreshed before every
// wait for a key.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "core/screen/screen.h"

namespace core {

struct EditorState {
  static constexpr int kMaxLength = 255;

  std::array<uint8_t, kMaxLength + 1> line{};  // the typed codes, then a zero
  int index = 0;                               // where the next key acts, 0 to length
  int length = 0;
  Position start;            // where the answer began
  Position end;              // just after its last character
  bool insert_mode = false;  // kept from line to line; Enter turns it off
};

class LineEditor {
 public:
  LineEditor(Screen& screen, Keyboard& keyboard, Display& display, Speaker& speaker,
             Interruption& interruption);

  // Waits for keys until Enter and returns the whole line. The view stays
  // valid until the next line is begun.
  std::string_view read_line();

  // The steps of read_line: an empty line at the cursor, then one key at a
  // time; take is true when the key accepted the line.
  void begin();
  bool take(Key key);

  const EditorState& state() const { return state_; }
  std::string_view line() const;

 private:
  Key next_key();
  void enter(uint8_t code);
  void tab();
  void delete_at_cursor();
  void erase_to_end();
  void erase_line();
  void move_to(int index);
  void draw(const uint8_t* codes, int count);
  void blank(int from, int to);
  Position position_of(int index) const;
  void refuse();

  Screen& screen_;
  Keyboard& keyboard_;
  Display& display_;
  Speaker& speaker_;
  Interruption& interruption_;
  EditorState state_;
};

}  // namespace core
