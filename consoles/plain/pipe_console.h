#pragma once
// Plain mode on Windows, when standard input or output is not the console
// (a pipe in PowerShell or cmd, a file): keys from standard input, the
// transcript on standard output in text mode, so its lines end in CR LF, and
// no sound. Ctrl-C and Ctrl-Break in a console, and its closing, are posted
// to the console's interruption and take effect at the next key wait.

#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "consoles/plain/transcript_console.h"
#include "core/keys/key_decoder.h"

namespace consoles::windows {

// The bytes of standard input, decoded into keys; CR LF and LF each end an
// answer. The end of input reads as Ctrl-C.
class PipeKeyboard : public core::Keyboard {
 public:
  // `before_blocking` runs when a key must be waited for because none is
  // readable yet.
  PipeKeyboard(core::Interruption& interruption, std::function<void()> before_blocking);
  std::optional<core::Key> read_key() override;

 private:
  bool readable_now() const;

  HANDLE input_;
  core::Interruption& interruption_;
  std::function<void()> before_blocking_;
  core::KeyDecoder decoder_;
  bool at_end_ = false;
  std::array<char, 65536> buffer_;
};

// With the console on standard input and the transcript going elsewhere (a
// pipe to tee), the console's echo is off while the program runs: the
// transcript shows each answer after its question, and the echo would show
// it a second time.
class PipeConsole : public TranscriptConsole {
 public:
  PipeConsole();
  ~PipeConsole() override;  // turns the echo back on

 private:
  PipeKeyboard input_;
  DWORD typing_mode_ = 0;
  bool echo_turned_off_ = false;
};

}  // namespace consoles::windows
