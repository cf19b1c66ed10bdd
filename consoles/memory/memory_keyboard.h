#pragma once
// A keyboard that plays a script of keys, for tests. The script can also be
// given as typed bytes, read as a plain input stream would be, and can hold
// waits cut short by a Ctrl-Break signal. Past its end it reads as the end
// of input.

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "core/device/devices.h"
#include "core/device/interruption.h"

namespace consoles::memory {

class MemoryKeyboard : public core::Keyboard {
 public:
  // The script's break signals post their breaks to `interruption`.
  explicit MemoryKeyboard(core::Interruption& interruption, std::vector<core::Key> keys = {});

  void add(core::Key key);
  // Bytes decoded as a whole stream, ended: a trailing Esc is kEscape.
  void add_bytes(std::string_view bytes);
  // The next wait is interrupted: the signal posts a break and read_key
  // returns nullopt.
  void add_break_signal();

  std::optional<core::Key> read_key() override;
  // The scripted entries not read yet.
  std::size_t remaining() const { return script_.size(); }

 private:
  core::Interruption* interruption_;
  std::deque<std::optional<core::Key>> script_;
};

}  // namespace consoles::memory
