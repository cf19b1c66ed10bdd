#pragma once
// Plain mode on any platform: the screen as a plain-text transcript on
// standard output, keys from the platform's reader of standard input, and no
// sound. Each platform's plain console derives from it with its reader.

#include <functional>
#include <memory>
#include <string_view>

#include "consoles/plain/answer_watch.h"
#include "consoles/plain/plain_display.h"
#include "core/console/console.h"
#include "core/device/null_devices.h"
#include "core/screen/screen.h"

namespace consoles::plain {

class TranscriptConsole : public core::Console {
 public:
  TranscriptConsole(const TranscriptConsole&) = delete;
  TranscriptConsole& operator=(const TranscriptConsole&) = delete;

  core::Keyboard& keyboard() override { return answers_; }
  core::Interruption& interruption() override { return interruption_; }
  core::Speaker& speaker() override { return speaker_; }
  int screen_width() const override { return 80; }
  // Starts the transcript of this screen model. A failed write of it throws
  // WriteFailed, from here on and from the keyboard.
  core::Display& attach(core::Screen& screen) override;

 protected:
  // `input` reads standard input; it may be a member of the derived class
  // not yet made, as it is only used once the run starts.
  explicit TranscriptConsole(core::Keyboard& input) : answers_(input) {}
  // What a waiting person must see goes out before the reader blocks.
  void flush_transcript() {
    if (display_) display_->flush();
  }
  // Standard output is the terminal the keys are typed at, and it echoes
  // them: the transcript leaves out the lines it showed. Set before attach().
  void set_terminal_echoes() { terminal_echoes_ = true; }
  void terminal_showed(std::string_view typed) {
    if (display_) display_->echoed(typed);
  }
  // Where the transcript's UTF-8 goes in place of standard output (see
  // PlainDisplay). Set before attach().
  void set_transcript_writer(std::function<void(std::string_view)> write) {
    write_ = std::move(write);
  }

 private:
  core::Interruption interruption_;
  std::unique_ptr<PlainDisplay> display_;
  AnswerWatch answers_;
  core::SilentSpeaker speaker_;
  bool terminal_echoes_ = false;
  std::function<void(std::string_view)> write_;
};

}  // namespace consoles::plain
