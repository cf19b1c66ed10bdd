#pragma once
// The devices of the browser edition: the keys, screen, sound and printer of
// the web page around the program (web/rlcalc.js). The program waits for a
// key by suspending itself (Asyncify) until the page's next key event.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "consoles/web/page_frame.h"
#include "core/console/console.h"
#include "core/device/devices.h"
#include "core/screen/screen.h"

namespace consoles::web {

class PageKeyboard : public core::Keyboard {
 public:
  std::optional<core::Key> read_key() override;
};

// Square-wave tones queued in the page's audio; the program never waits.
class PageSpeaker : public core::Speaker {
 public:
  void sound(core::Sound sound) override;
};

// Collects one report; the page offers it as a file once it is complete.
class PagePrinter : public core::Printer {
 public:
  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  // Hands the bytes printed since the last job to the page as one job.
  uint8_t end_job() override;
  // Offers a report that the end cut short.
  std::vector<std::string> close() override;

 private:
  std::string job_;
};

class PageDisplay : public core::Display {
 public:
  explicit PageDisplay(const core::Screen& screen);
  // Shows the screen.
  void refresh() override;
  void hand_back() override { refresh(); }

 private:
  const core::Screen& screen_;
  PageFrame frame_;
};

// The page as the program's console. Its width is the one the page chose at
// start: 80 columns, or 40 in a narrow window.
class PageConsole : public core::Console {
 public:
  PageConsole();
  core::Keyboard& keyboard() override { return keyboard_; }
  // The page posts nothing: its Ctrl-C and Ctrl-Break reach the keyboard as
  // keys, and nothing but a key is waited for.
  core::Interruption& interruption() override { return interruption_; }
  core::Speaker& speaker() override { return speaker_; }
  int screen_width() const override { return width_; }
  core::Display& attach(core::Screen& screen) override;

  // Shows how the run ended: the end's name and words, and its exit status.
  // Returns once the page asks for the next run.
  void show_end(std::string_view name, std::string_view words, int status);

 private:
  PageKeyboard keyboard_;
  core::Interruption interruption_;
  PageSpeaker speaker_;
  std::unique_ptr<PageDisplay> display_;
  int width_;
};

}  // namespace consoles::web
