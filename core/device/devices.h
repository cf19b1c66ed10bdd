#pragma once
// The devices behind the console: keyboard, speaker, printer and display.
// Each has a real form (terminal, pipe, file) and an in-memory form for tests.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

enum class Sound {
  kBell,     // 800 Hz for about 220 ms
  kRefusal,  // 1000 Hz for one clock tick (about 55 ms), then 500 Hz for one tick
};

struct Tone {
  int hertz;
  int milliseconds;
};

// The tones a sound is made of, in the order they play.
inline std::span<const Tone> tones_of(Sound sound) {
  static constexpr Tone kBell[] = {{800, 220}};
  static constexpr Tone kRefusal[] = {{1000, 55}, {500, 55}};
  if (sound == Sound::kBell) return kBell;
  return kRefusal;
}

// The most sound a speaker keeps waiting to be played, in milliseconds: a
// long paste refused key by key must not queue minutes of tones. Tones past
// it are dropped.
inline constexpr int kMostQueuedToneMs = 1000;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues the sound and returns at once.
  virtual void sound(Sound sound) = 0;
};

// Status bits of a printer after a byte.
inline constexpr uint8_t kPrinterTimeout = 0x01;
inline constexpr uint8_t kPrinterIoError = 0x08;
inline constexpr uint8_t kPrinterOutOfPaper = 0x20;
// The bits of a failure that raises an error.
inline constexpr uint8_t kPrinterFailure = kPrinterTimeout | kPrinterIoError;

// A printer may hand each byte to its device as it is sent, or collect them
// and hand them over in few writes: at hand_over(), at end_job(), or once it
// holds enough. A failure is then found after the failing byte was sent, and
// taken() says which byte of the print job it was.
class Printer {
 public:
  virtual ~Printer() = default;
  // False when there was no printer at start-up; its first use raises error 68.
  virtual bool available() const = 0;
  // Hands one byte to the printer and returns the status bits of the outcome.
  virtual uint8_t send(uint8_t byte) = 0;
  // Hands what the printer has collected to its device and returns the
  // status bits of the outcome. The program calls it when it turns from the
  // printer back to the screen: nothing is shown between a report's first
  // and last byte, so a failure raised here shows as it would at its byte.
  virtual uint8_t hand_over() { return 0; }
  // After a send(), hand_over() or end_job() that failed: how many bytes of
  // the print job (those sent since the last end_job()) the device took
  // before it failed, so that the next one is the failing byte. At least
  // the job's size (kTookAll, the default, for a printer that hands each
  // byte over as it is sent) when the failure came after the device took
  // them all: the last byte sent is the failing one.
  static constexpr std::size_t kTookAll = std::numeric_limits<std::size_t>::max();
  virtual std::size_t taken() const { return kTookAll; }
  // Called before the program waits for a key: what was printed since the
  // last wait is a complete report. Ends its print job and returns the status
  // bits of the job's outcome; 0 when there was none or it went well.
  virtual uint8_t end_job() { return 0; }
  // At the end of the program: closes the device, and says why it failed:
  // messages for stderr, where the program's name goes before each; a
  // message's later lines quote what another program said. None when it
  // went well.
  virtual std::vector<std::string> close() { return {}; }
};

// Keys that produce no character.
enum class ExtendedKey {
  kLeft,
  kRight,
  kAltEnter,
  kCtrlRight,
  kCtrlLeft,
  kCtrlPgDn,
  kIns,
  kDel,
  kEnd,
  kCtrlEnd,
  kHome,
  kCtrlHome,
  kUp,
  kDown,
  kOther,  // any other extended key (F-keys, PgUp, Alt-letter, untranslatable text); refused
};

// The character codes of the keys that do more than type their character.
inline constexpr uint8_t kBreak = 3;  // Ctrl-C, and what Ctrl-Break and the end of input read as
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEscape = 27;
// DEL: the Del key to the line editor; as a byte from a terminal, its Backspace key.
inline constexpr uint8_t kDelete = 127;

struct Key {
  bool extended = false;
  uint8_t code = 0;                                 // the character code, when not extended
  ExtendedKey extended_code = ExtendedKey::kOther;  // which key, when extended

  static constexpr Key character(uint8_t c) { return Key{false, c, ExtendedKey::kOther}; }
  static constexpr Key extended_key(ExtendedKey k) { return Key{true, 0, k}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for the next key. Returns nullopt when the wait was cut short by a
  // signal: a break or a termination may be pending, or the display may need
  // drawing again (after a resize or a stop). Once the input has ended, it
  // returns kEndOfInput on every call. The keyboard draws nothing; the console
  // refreshes the display before every call.
  virtual std::optional<Key> read_key() = 0;

  // The end of input reads as a break, so that the program ends as on Ctrl-C.
  static constexpr Key kEndOfInput = Key::character(kBreak);
};

// A display's output could not be written: errno of the failed write.
struct WriteFailed {
  int error;
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the screen model as it stands now. The line editor calls it before
  // every wait for a key, so that whatever waits sees the screen up to date.
  virtual void refresh() = 0;
  // Sends on at once what refresh() has shown, for a display that holds it
  // back until the keyboard would block: before a wait that is not for a
  // key, that of a print job.
  virtual void flush() {}
  // At the end of the program: gives the device back as it was found, leaving
  // the last lines of the screen visible.
  virtual void hand_back() = 0;
};

}  // namespace core
