#pragma once
// The terminal console's side of its signals, whose handlers are
// os/signals.h's: what a crash writes to give the terminal back, kept up to
// date here, and the block that holds the terminal's signals back outside
// the waits for a key.

#include <poll.h>
#include <signal.h>

#include <string_view>

namespace consoles::terminal {

// What a crash writes to give the terminal back while it is taken: the ends
// of the alternate screen, keypad and attribute modes, and the reset of the
// cursor's shape once that has been changed; `console_speaker`: the tone of
// the Linux console is cut off first.
void set_rescue_sequences(std::string_view rescue, std::string_view cursor_reset,
                          bool console_speaker);
// Whether the terminal is ours at the moment, and so must be given back.
void set_taken(bool taken);
// Whether the cursor shape has been changed and must be reset.
void set_cursor_shape_changed(bool changed);
bool cursor_shape_changed();

// Writes all the bytes to stdout, as far as it takes them.
void write_terminal(std::string_view bytes);

// Holds the terminal's signals back while alive, so that they arrive only
// while waiting for input, or after the terminal output is complete.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

  // Waits until the descriptor is readable or a signal arrives; the result
  // and the events as poll gives them.
  int wait(pollfd& fd) const;

 private:
  sigset_t outside_;
};

}  // namespace consoles::terminal
