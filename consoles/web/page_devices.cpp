/*
 * Joins the program's devices to the page's JavaScript. Waiting for a key and showing the end of a
 * run suspend the C++ side until the page answers; the other calls run straight through. Building
 * the console asks the page for its width and sends it the modifier bits; attaching a screen sends
 * the palette, after which each refresh sends a whole frame. Arrays cross as addresses in wasm
 * memory, so those of 32-bit numbers are indexed by address >> 2.
 */
#include "consoles/web/page_devices.h"

#include <emscripten.h>

#include "consoles/web/page_keys.h"

// The page's side of each call is in web/rlcalc.js, as the object rlcalcPage.

EM_ASYNC_JS(int, page_next_key, (char* key, int size), {
  const event = await rlcalcPage.nextKey();
  stringToUTF8(event.key, key, size);
  return event.modifiers;
});

EM_ASYNC_JS(void, page_end_run, (const char* kind, const char* words, int status),
            { await rlcalcPage.endRun(UTF8ToString(kind), UTF8ToString(words), status); });

// continued: per row, the columns of its line before it goes on in the next
// row, or 0.
EM_JS(void, page_show,
      (const uint32_t* cells, int count, int width, int row, int column, const char* cursor,
       int border, const uint8_t* continued),
      {
        rlcalcPage.show(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), width, row, column,
                        UTF8ToString(cursor), border, HEAPU8.slice(continued, continued + 25));
      });

// subarray is a view of wasm memory, not a copy, and the table behind it is a temporary: the view
// holds good during this call alone.
EM_JS(void, page_palette_js, (const uint32_t* rgb),
      { rlcalcPage.palette(HEAPU32.subarray(rgb >> 2, (rgb >> 2) + 16)); });

// tones: hertz and milliseconds of each tone in turn; the page plays all or none.
EM_JS(void, page_sound, (const int* tones, int count),
      { rlcalcPage.sound(HEAP32.slice(tones >> 2, (tones >> 2) + 2 * count)); });

EM_JS(void, page_setup, (int ctrl, int alt, int shift, int most_queued_tone_ms), {
  rlcalcPage.setup({modifiers : {ctrl, alt, shift}, mostQueuedToneMs : most_queued_tone_ms});
});

EM_JS(void, page_report, (const uint8_t* bytes, int size),
      { rlcalcPage.report(HEAPU8.slice(bytes, bytes + size)); });

EM_JS(int, page_columns_js, (), { return rlcalcPage.columns(); });

namespace consoles::web {

std::optional<core::Key> PageKeyboard::read_key() {
  // page_key gives nullopt for a modifier pressed alone, so the Shift before an A goes round again
  // and only the A is returned.
  while (true) {
    char key[64];
    const unsigned modifiers = static_cast<unsigned>(page_next_key(key, sizeof key));
    if (const std::optional<core::Key> k = page_key(key, modifiers)) return k;
  }
}

void PageSpeaker::sound(core::Sound sound) {
  std::vector<int> tones;
  for (const core::Tone& tone : core::tones_of(sound))
    tones.insert(tones.end(), {tone.hertz, tone.milliseconds});
  // Two tones make four numbers and a count of 2.
  page_sound(tones.data(), static_cast<int>(tones.size() / 2));
}

uint8_t PagePrinter::send(uint8_t byte) {
  job_ += static_cast<char>(byte);
  return 0;
}

std::vector<std::string> PagePrinter::close() {
  end_job();
  return {};
}

uint8_t PagePrinter::end_job() {
  if (job_.empty()) return 0;
  page_report(reinterpret_cast<const uint8_t*>(job_.data()), static_cast<int>(job_.size()));
  // page_report has copied the bytes with slice, so the job can be emptied at once; a close()
  // after this finds nothing left to send.
  job_.clear();
  return 0;
}

PageDisplay::PageDisplay(const core::Screen& screen) : screen_(screen) {
  page_palette_js(page_palette().data());
}

void PageDisplay::refresh() {
  frame_.take(screen_);
  page_show(frame_.cells.data(), static_cast<int>(frame_.cells.size()), frame_.width, frame_.row,
            frame_.column, frame_.cursor, frame_.border, frame_.continued.data());
}

PageConsole::PageConsole() : width_(page_columns_js() == 40 ? 40 : 80) {
  page_setup(kCtrl, kAlt, kShift, core::kMostQueuedToneMs);
}

core::Display& PageConsole::attach(core::Screen& screen) {
  display_ = std::make_unique<PageDisplay>(screen);
  return *display_;
}

void PageConsole::show_end(std::string_view name, std::string_view words, int status) {
  // Copies, since UTF8ToString reads up to a NUL that a string_view need not have; as temporaries
  // they live until the suspended call returns.
  page_end_run(std::string(name).c_str(), std::string(words).c_str(), status);
}

}  // namespace consoles::web
