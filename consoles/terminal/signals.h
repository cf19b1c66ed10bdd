#pragma once
// The signals that concern the terminal. Handlers only raise flags: SIGINT
// and the signals that end the program (os/ending_signals.h) post to the
// console's interruption, taken at the next key wait; the others raise their
// own here. Crashes are the exception: they give the terminal back on the
// spot, from what was saved here beforehand, and end the program.

#include <poll.h>
#include <signal.h>

#include <string_view>

#include "core/device/interruption.h"

namespace consoles::terminal {

// The modes of stdin and stdout as found; taken before the terminal changes.
void save_modes();
void restore_modes();

// What a handler writes to give the terminal back: the ends of the
// alternate screen, keypad and attribute modes, and the cursor's shape.
void set_rescue_sequence(std::string_view bytes);
void set_cursor_reset_sequence(std::string_view bytes);
// Whether the terminal is ours at the moment, and so must be given back.
void set_taken(bool taken);
// Whether the cursor shape has been changed and must be reset.
void set_cursor_shape_changed(bool changed);
bool cursor_shape_changed();
// Whether the speaker is the console's, to be silenced.
void set_console_speaker(bool console);

// Writes all the bytes to stdout, as far as it takes them; async-signal-safe.
void write_terminal(std::string_view bytes);

// SIGINT posts a break to `interruption`, a signal that ends the program a
// termination, until the handlers are restored.
void install_signal_handlers(core::Interruption& interruption);
void restore_signal_handlers();

// Flags raised by the handlers, each read and cleared here.
bool take_interrupted();  // SIGINT: a break was posted
bool take_resized();      // SIGWINCH
bool take_continued();    // SIGCONT
int take_suspend();       // SIGTSTP, SIGTTIN or SIGTTOU: the signal, or 0

// Stops the process as the stop signal does by default; returns once it
// continues.
void stop_process(int signal);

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
