#pragma once
// Where a screen goes on a window of another size: centred when it fits, else
// scrolled so that the cursor stays in view. Every console that draws into a
// window of its own size places the screen this way.

#include <algorithm>

namespace core {

// Where the first of `size` screen cells goes on `room` window cells (from 0):
// centred when they fit, else as few hidden before the visible part as keep
// `position` (from 1) in view; negative when cells are hidden.
constexpr int first_visible_cell(int size, int room, int position) {
  if (room >= size) return (room - size) / 2;
  return -std::max(0, position - room);
}

}  // namespace core
