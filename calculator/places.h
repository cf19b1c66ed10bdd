#pragma once
// The calling places of the calculator, in program order. An error raised
// during a call is reported at the place of that call: one segment for the
// whole calculator and one offset per place.

#include <cstdint>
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

// Offsets grow with the program; each place is the address just after its call.
constexpr uint16_t place_offset(Place place) {
  return static_cast<uint16_t>(0x0031 + 0x1C * static_cast<uint16_t>(place));
}

// The calls of one statement, in order: each call is marked as the current
// place before it runs, two bytes on from the call before.
class Statement {
 public:
  static constexpr int kMaxCalls = 14;  // places lie 0x1C bytes apart

  Statement(uint16_t& current_place, Place place)
      : current_place_(current_place), offset_(place_offset(place)) {}

  void next_call() { current_place_ = static_cast<uint16_t>(offset_ + 2 * calls_++); }

 private:
  uint16_t& current_place_;
  uint16_t offset_;
  int calls_ = 0;
};

constexpr Place report_line_place(int line) {  // line 1 to 31
  return static_cast<Place>(static_cast<int>(Place::kReportFirstLine) + line - 1);
}

// "SSSS:OOOO", upper-case hexadecimal.
std::string format_location(uint16_t offset);

}  // namespace calculator
