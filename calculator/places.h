#pragma once
// The calling places of the calculator, in program order. An error raised
// during a call is reported at the place of that call: one segment for the
// whole calculator and one offset per place.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace calculator {

enum class Place : uint8_t {
  kColours,
  kClear,
  kTitleBox,
  kPause,
  kContinueQuestion,
  kIntroduction,
  kVoltageQuestion,
  kCurrentQuestion,
  kFrequencyQuestion,
  kPowerFactorQuestion,
  kPowerFactorTest,
  kImpedance,
  kResistance,
  kDifferenceOfSquares,
  kReactance,
  kInductanceHenrys,
  kInductanceMillihenrys,
  kPowerWatts,
  kResults,
  kPrintoutQuestion,
  kPrintoutTest,
  kReportFirstLine,  // each of the report's 31 lines is a statement of its own
  kReportLastLine = kReportFirstLine + 30,
  kRepeatQuestion,
  kRepeatTest,
  kFarewell,
};

inline constexpr uint16_t kCodeSegment = 0x0E4F;

constexpr Place report_line_place(int line) {  // line 1 to 31
  return static_cast<Place>(static_cast<int>(Place::kReportFirstLine) + line - 1);
}

// Where each place lies, and how many calls its statement makes: the first
// call is at the place's offset, each further one two bytes on. The offsets
// are fixed, so that a place added between two others (at an offset of its
// own, in the room the earlier one leaves) moves no address reported before.
struct PlaceEntry {
  Place place;
  uint16_t offset;
  uint8_t calls;
};

inline constexpr PlaceEntry kPlaces[] = {
    {Place::kColours, 0x0031, 1},
    {Place::kClear, 0x004D, 1},
    {Place::kTitleBox, 0x0069, 1},
    {Place::kPause, 0x0085, 1},
    {Place::kContinueQuestion, 0x00A1, 1},
    {Place::kIntroduction, 0x00BD, 1},
    {Place::kVoltageQuestion, 0x00D9, 1},
    {Place::kCurrentQuestion, 0x00F5, 1},
    {Place::kFrequencyQuestion, 0x0111, 1},
    {Place::kPowerFactorQuestion, 0x012D, 1},
    {Place::kPowerFactorTest, 0x0149, 1},
    {Place::kImpedance, 0x0165, 4},
    {Place::kResistance, 0x0181, 4},
    {Place::kDifferenceOfSquares, 0x019D, 3},
    {Place::kReactance, 0x01B9, 4},
    {Place::kInductanceHenrys, 0x01D5, 2},
    {Place::kInductanceMillihenrys, 0x01F1, 3},
    {Place::kPowerWatts, 0x020D, 5},
    {Place::kResults, 0x0229, 1},
    {Place::kPrintoutQuestion, 0x0245, 1},
    {Place::kPrintoutTest, 0x0261, 1},
    {report_line_place(1), 0x027D, 2},  // the title box: a tab and a row
    {report_line_place(2), 0x0299, 2},
    {report_line_place(3), 0x02B5, 2},
    {report_line_place(4), 0x02D1, 2},
    {report_line_place(5), 0x02ED, 2},
    {report_line_place(6), 0x0309, 2},
    {report_line_place(7), 0x0325, 2},
    {report_line_place(8), 0x0341, 2},
    {report_line_place(9), 0x035D, 2},
    {report_line_place(10), 0x0379, 2},
    {report_line_place(11), 0x0395, 1},  // blank lines: one item
    {report_line_place(12), 0x03B1, 1},
    {report_line_place(13), 0x03CD, 1},
    {report_line_place(14), 0x03E9, 1},
    {report_line_place(15), 0x0405, 5},  // resistor and watts
    {report_line_place(16), 0x0421, 1},
    {report_line_place(17), 0x043D, 3},  // reactance
    {report_line_place(18), 0x0459, 1},
    {report_line_place(19), 0x0475, 3},  // frequency
    {report_line_place(20), 0x0491, 3},  // a tab and the millihenrys
    {report_line_place(21), 0x04AD, 1},
    {report_line_place(22), 0x04C9, 3},  // the typed values
    {report_line_place(23), 0x04E5, 1},
    {report_line_place(24), 0x0501, 3},
    {report_line_place(25), 0x051D, 1},
    {report_line_place(26), 0x0539, 3},
    {report_line_place(27), 0x0555, 1},
    {report_line_place(28), 0x0571, 2},  // the power factor
    {report_line_place(29), 0x058D, 1},
    {report_line_place(30), 0x05A9, 1},
    {report_line_place(31), 0x05C5, 1},
    {Place::kRepeatQuestion, 0x05E1, 1},
    {Place::kRepeatTest, 0x05FD, 1},
    {Place::kFarewell, 0x0619, 1},
};

static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        const PlaceEntry& entry = kPlaces[i];
        if (static_cast<std::size_t>(entry.place) != i || entry.calls == 0) return false;
        if (i + 1 < std::size(kPlaces) && entry.offset + 2 * entry.calls > kPlaces[i + 1].offset)
          return false;
      }
      return std::size(kPlaces) == static_cast<std::size_t>(Place::kFarewell) + 1;
    }(),
    "places in order, each with room for its calls before the next");

constexpr uint16_t place_offset(Place place) {
  return kPlaces[static_cast<std::size_t>(place)].offset;
}

// The calls of one statement, in order: each call is marked as the current
// place before it runs. The calculator marks its current place only so.
class Statement {
 public:
  Statement(uint16_t& current_place, Place place)
      : current_place_(current_place), entry_(kPlaces[static_cast<std::size_t>(place)]) {}

  // Throws std::logic_error for a call beyond those its place has room for,
  // which would otherwise be reported at the next place's address.
  void next_call();
  int calls() const { return calls_; }

 private:
  uint16_t& current_place_;
  const PlaceEntry& entry_;
  int calls_ = 0;
};

// "SSSS:OOOO", upper-case hexadecimal.
std::string format_location(uint16_t offset);

// The line of a fatal error's report: its message, " at address " and the
// location of the call that raised it.
std::string error_report_line(int code, uint16_t offset);

}  // namespace calculator
