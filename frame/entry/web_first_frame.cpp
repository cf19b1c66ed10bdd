// Prints the first frame the browser edition shows at a width (80 or 40, the
// argument), as JSON for the page, which draws it before the program is
// ready: the program runs to its first wait for a key, whose frame it is.
// Run under node when the page is made (web/make_page.py).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "consoles/memory/memory_console.h"
#include "consoles/memory/memory_devices.h"
#include "consoles/web/page_frame.h"
#include "core/device/null_devices.h"
#include "frame/session.h"

namespace {

template <typename Numbers>
std::string json_list(const Numbers& numbers) {
  std::string text = "[";
  for (const auto n : numbers) text += (text.size() > 1 ? "," : "") + std::to_string(n);
  return text + "]";
}

// The cells' glyphs as one JSON string (all in the Basic Multilingual Plane).
std::string json_glyphs(const std::vector<uint32_t>& cells) {
  std::string text = "\"";
  for (const uint32_t cell : cells) {
    const uint32_t c = cell >> 8;
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      text += escaped;
    } else if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text + "\"";
}

// The cells' attributes as runs: attribute, count, attribute, count...
std::vector<uint32_t> attribute_runs(const std::vector<uint32_t>& cells) {
  std::vector<uint32_t> runs;
  for (const uint32_t cell : cells) {
    if (!runs.empty() && runs[runs.size() - 2] == (cell & 0xff)) {
      ++runs.back();
    } else {
      runs.push_back(cell & 0xff);
      runs.push_back(1);
    }
  }
  return runs;
}

// Prints the frame of the first refresh, the one before the first key wait,
// and ends the program there.
class FirstFrame : public core::Display {
 public:
  void attach(const core::Screen& screen) { screen_ = &screen; }
  void refresh() override {
    consoles::web::PageFrame frame;
    frame.take(*screen_);
    std::printf(
        "{\"palette\":%s,\"glyphs\":%s,\"attributes\":%s,\"width\":%d,\"row\":%d,\"column\":%d,"
        "\"cursor\":\"%s\","
        "\"border\":%d,\"continued\":%s}\n",
        json_list(consoles::web::page_palette()).c_str(), json_glyphs(frame.cells).c_str(),
        json_list(attribute_runs(frame.cells)).c_str(), frame.width, frame.row, frame.column,
        frame.cursor, frame.border, json_list(frame.continued).c_str());
    std::fflush(stdout);
    std::exit(0);
  }
  void hand_back() override {}

 private:
  const core::Screen* screen_ = nullptr;
};

class FirstFrameConsole : public consoles::memory::MemoryConsole {
 public:
  FirstFrameConsole(core::Keyboard& keyboard, core::Interruption& interruption,
                    core::Speaker& speaker, FirstFrame& display, int width)
      : MemoryConsole(keyboard, interruption, speaker, display, width), display_(display) {}
  core::Display& attach(core::Screen& screen) override {
    display_.attach(screen);
    return MemoryConsole::attach(screen);
  }

 private:
  FirstFrame& display_;
};

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 1 && std::string(argv[1]) == "40" ? 40 : 80;
  core::NullKeyboard keyboard;
  core::Interruption interruption;
  core::SilentSpeaker speaker;
  FirstFrame display;
  FirstFrameConsole console(keyboard, interruption, speaker, display, width);
  consoles::memory::MemoryPrinter printer;
  frame::run_session(console, printer);
  std::fputs("web_first_frame: the program ended before its first key wait\n", stderr);
  return 1;
}
