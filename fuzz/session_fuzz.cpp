// The whole program in plain mode on arbitrary typed bytes. It ends with
// status 0, 130 or an error code of the table, with its report on the screen,
// reads no more keys than were typed (past the end of input comes one Ctrl-C),
// and between two keys makes a bounded amount of output.
//
// Input: a flag byte (bit 0: 40 columns; bit 1: no printer), a printer status
// byte and the index of the printer byte that gets it (times 10), then stdin.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "arith/run_error.h"
#include "consoles/memory/memory_devices.h"
#include "consoles/memory/memory_keyboard.h"
#include "consoles/plain/answer_watch.h"
#include "consoles/plain/plain_display.h"
#include "core/console/console.h"
#include "core/device/null_devices.h"
#include "frame/session.h"
#include "fuzz/require.h"

namespace {

using fuzzing::require;

// More than one key's worth: a whole result screen, or the printed report.
constexpr uint64_t kRowsPerKey = 64;
constexpr std::size_t kPrinterBytesPerKey = 4096;

class CountingKeyboard : public core::Keyboard {
 public:
  explicit CountingKeyboard(consoles::memory::MemoryKeyboard& keys) : keys_(keys) {}
  std::optional<core::Key> read_key() override {
    ++reads_;
    return keys_.read_key();
  }
  uint64_t reads() const { return reads_; }

 private:
  consoles::memory::MemoryKeyboard& keys_;
  uint64_t reads_ = 0;
};

// Output that keeps coming without keys being read is a hang.
class BoundedPrinter : public core::Printer {
 public:
  BoundedPrinter(consoles::memory::MemoryPrinter& printer, const CountingKeyboard& keyboard)
      : printer_(printer), keyboard_(keyboard) {}
  bool available() const override { return printer_.available(); }
  uint8_t send(uint8_t byte) override {
    require(printer_.bytes().size() < kPrinterBytesPerKey * (keyboard_.reads() + 1),
            "printing on without reading keys");
    return printer_.send(byte);
  }

 private:
  consoles::memory::MemoryPrinter& printer_;
  const CountingKeyboard& keyboard_;
};

class BoundedScreen : public core::ScreenObserver {
 public:
  explicit BoundedScreen(const CountingKeyboard& keyboard) : keyboard_(keyboard) {}
  void row_scrolling_off(const core::Screen& screen) override {
    require(screen.scroll_count() < kRowsPerKey * (keyboard_.reads() + 1),
            "scrolling on without reading keys");
  }
  void clearing(const core::Screen&) override {}

 private:
  const CountingKeyboard& keyboard_;
};

// Plain mode's transcript of the run, written to `out`.
class TranscriptConsole : public core::Console {
 public:
  TranscriptConsole(consoles::plain::AnswerWatch& keyboard, core::Interruption& interruption,
                    BoundedScreen& bound, std::FILE* out, int width)
      : keyboard_(keyboard), interruption_(interruption), bound_(bound), out_(out), width_(width) {}
  core::Keyboard& keyboard() override { return keyboard_; }
  core::Interruption& interruption() override { return interruption_; }
  core::Speaker& speaker() override { return speaker_; }
  int screen_width() const override { return width_; }
  core::Display& attach(core::Screen& screen) override {
    screen.add_observer(&bound_);
    display_ = std::make_unique<consoles::plain::PlainDisplay>(
        screen, out_, [this] { return keyboard_.answer_begun(); });
    return *display_;
  }

 private:
  consoles::plain::AnswerWatch& keyboard_;
  core::Interruption& interruption_;
  BoundedScreen& bound_;
  std::FILE* out_;
  int width_;
  core::SilentSpeaker speaker_;
  std::unique_ptr<consoles::plain::PlainDisplay> display_;
};

bool has_line_starting(const std::string& transcript, std::string_view text) {
  std::size_t line = 0;
  while (line < transcript.size()) {
    if (std::string_view(transcript).substr(line).starts_with(text)) return true;
    const std::size_t next = transcript.find('\n', line);
    if (next == std::string::npos) break;
    line = next + 1;
  }
  return false;
}

std::string report_of(int status) {
  switch (status) {
    case 0:
      return "GOODBYE";
    case frame::end_entry(frame::EndKind::kBreak).status:
      return "*Break*";
    case arith::kIllegalFunctionCall:
    case arith::kOverflow:
    case arith::kDivisionByZero:
    case arith::kDeviceTimeout:
    case arith::kDeviceFault:
    case arith::kOutOfPaper:
    case arith::kDeviceUnavailable:
      return std::string(arith::error_message(status)) + " at address ";
  }
  fuzzing::fail("exit status " + std::to_string(status) + " is none of the program's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool narrow = data[0] & 1;
  consoles::memory::MemoryPrinter printer(!(data[0] & 2));
  if (data[1] != 0) printer.set_status_at(std::size_t{data[2]} * 10, data[1]);
  core::Interruption interruption;
  consoles::memory::MemoryKeyboard keys(interruption);
  keys.add_bytes(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
  const std::size_t typed = keys.remaining();

  CountingKeyboard counted(keys);
  consoles::plain::AnswerWatch keyboard(counted);
  BoundedPrinter bounded_printer(printer, counted);
  BoundedScreen bounded_screen(counted);
  char* buffer = nullptr;
  std::size_t length = 0;
  std::FILE* out = open_memstream(&buffer, &length);
  TranscriptConsole console(keyboard, interruption, bounded_screen, out, narrow ? 40 : 80);
  const int status = frame::run_session(console, bounded_printer).status();
  std::fclose(out);
  const std::string transcript(buffer, length);
  std::free(buffer);

  require(counted.reads() <= typed + 1, "keys read past the end of input");
  require(has_line_starting(transcript, report_of(status)), "the end's report is missing");
  return 0;
}
