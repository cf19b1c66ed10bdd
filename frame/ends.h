#pragma once
// The ways a run of the program ends, each with its exit status and the
// words that say it. Every entry point reports an end from this one table.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

enum class EndKind {
  kOrderly,       // the farewell
  kErrorReport,   // a fatal error, reported on the screen; the status is its code
  kBreak,         // Ctrl-C or Ctrl-Break at a question, or the end of input
  kTermination,   // a signal that ends the program; the status is 128 + its number
  kWriteFailure,  // the screen's output could not be written
  kUsage,         // a command line that cannot be run
  kOutOfMemory,   // too little memory to start, or to go on
  kDataError,     // the table mode: a row of the table had an error
  kNoInput,       // the table mode: the table could not be opened or read
};

struct EndEntry {
  EndKind kind;
  std::string_view name;  // as the page and the tests know it
  int status;             // for an error report and a termination, added to the code
  std::string_view words;
};

inline constexpr std::array<EndEntry, 9> kEnds = {{
    {EndKind::kOrderly, "orderly", 0, "The program ended"},
    {EndKind::kErrorReport, "error", 0, "The program ended with an error report"},
    {EndKind::kBreak, "break", 130, "The program ended with a break"},
    {EndKind::kTermination, "termination", 128, "The program was ended by a signal"},
    {EndKind::kWriteFailure, "write-failure", 1, "The program could not write its output"},
    {EndKind::kUsage, "usage", 2, "The command line could not be run"},
    {EndKind::kOutOfMemory, "out-of-memory", 1, "The program ran out of memory"},
    {EndKind::kDataError, "data-error", 65, "A row of the table had an error"},
    {EndKind::kNoInput, "no-input", 66, "The table could not be read"},
}};

constexpr const EndEntry& end_entry(EndKind kind) {
  return kEnds[static_cast<std::size_t>(kind)];
}

static_assert([] {
  for (std::size_t i = 0; i < kEnds.size(); ++i)
    if (static_cast<std::size_t>(kEnds[i].kind) != i) return false;
  return true;
}());

// How one run ended.
struct Ending {
  explicit Ending(EndKind kind = EndKind::kOrderly, int code = 0) : kind(kind), code(code) {}

  EndKind kind;
  // The error's code, the signal's number, or the failed write's errno.
  int code;
  // Why the printer failed, when it did, for stderr once the screen is
  // handed back: messages as core::Printer::close() gives them.
  std::vector<std::string> printer_faults;

  int status() const {
    const EndEntry& entry = end_entry(kind);
    return kind == EndKind::kErrorReport || kind == EndKind::kTermination ? entry.status + code
                                                                          : entry.status;
  }
  std::string_view name() const { return end_entry(kind).name; }
  std::string_view words() const { return end_entry(kind).words; }
  // What goes to stderr after the run: a line each, or nothing.
  std::string diagnostics() const;
};

// The program's name, which stderr shows before each message of its own.
inline constexpr std::string_view kProgramName = "rlcalc";

// A message of the program's own for stderr, as stderr shows it.
std::string message_line(std::string_view words);

// Writes a message of the program's own on stderr, allocating nothing.
void say(std::string_view words);

}  // namespace frame
