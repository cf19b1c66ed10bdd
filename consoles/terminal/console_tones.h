#pragma once
// The tone generator of a Linux virtual console, the one Linux-only piece of
// the terminal. Elsewhere (console_tones_none.cpp) there is none: no terminal
// is taken for a virtual console, and the speaker rings the terminal's bell.

namespace consoles::terminal {

// Whether the descriptor is a virtual console, which draws the cursor shapes
// its own way.
bool is_virtual_console(int fd);

// Whether tones can be played on the descriptor: it must be a virtual console
// the program may sound. Silences it.
bool can_play_tones(int fd);

// Starts a tone that the console ends by itself after `milliseconds`.
void start_tone(int fd, int hertz, int milliseconds);

// Cuts off the tone playing; async-signal-safe.
void silence_tone(int fd);

}  // namespace consoles::terminal
