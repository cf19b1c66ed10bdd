#include "frame/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/console/console.h"
#include "frame/ends.h"
#include "frame/session.h"
#include "frame/system.h"
#include "frame/table_mode.h"
#include "printers/printers.h"

namespace frame {

namespace {

// The first console of the system's table that opens for this run.
std::unique_ptr<core::Console> open_console(bool quiet) {
  const std::span<const system::ConsoleEntry> consoles = system::consoles();
  std::string trouble;
  for (std::size_t i = 0; i + 1 < consoles.size(); ++i) {
    if (auto console = consoles[i].open(quiet, trouble)) return console;
    if (!trouble.empty()) {
      say(trouble + "; using " + std::string(consoles[i + 1].name) + " mode");
      trouble.clear();
    }
  }
  return consoles.back().open(quiet, trouble);
}

// The dialogue on a console, with the printer. The printer's target is
// settled before the console takes the terminal: a target refused ends the
// program with the terminal untouched.
int run_dialogue(const Options& options) {
  const printers::PrinterTarget target = printers::program_printer_target(options.printer);
  std::unique_ptr<core::Console> console = open_console(options.quiet);
  std::unique_ptr<core::Printer> printer = printers::make_printer(target, console->interruption());
  Ending ending = run_session(*console, *printer);
  printer.reset();
  system::settle(ending);
  const std::string reasons = ending.diagnostics();
  // A console whose window closes with the program shows the reasons first.
  console->show_reasons(reasons);
  console.reset();
  std::fputs(reasons.c_str(), stderr);
  return ending.status();
}

struct Mode {
  std::string_view name;
  int (*run)(const Options&);
};

// The program's modes by name, as Options::mode gives them.
constexpr Mode kModes[] = {
    {"dialogue", run_dialogue},
    {"table", run_table_mode},
};

int run_mode(const Options& options) {
  for (const Mode& mode : kModes)
    if (mode.name == options.mode) return mode.run(options);
  say("no mode called '" + options.mode + "'");
  return end_entry(EndKind::kUsage).status;
}

// What start-up takes beyond the memory the program was loaded in: a
// terminal's description, the screen, the buffers and a print job, with room
// to spare. ncurses does not survive every allocation that fails, so the
// memory is made sure of before it starts.
constexpr std::size_t kStartupMemory = std::size_t{1} << 20;

bool memory_available(std::size_t bytes) {
  void* volatile block = std::malloc(bytes);
  std::free(block);
  return block != nullptr;
}

// Reading the command line copies its arguments. An allocation that failed
// there could not even be reported, since the exception would find no
// memory of its own either, so the memory for it is made sure of first:
// room for each argument twice over, and the exceptions' own.
std::size_t command_line_memory(int argc, const char* const* argv) {
  std::size_t bytes = std::size_t{64} << 10;
  for (int i = 0; i < argc; ++i) bytes += 2 * std::strlen(argv[i]);
  return bytes;
}

// Written without allocating anything.
int out_of_memory() {
  say("out of memory");
  return end_entry(EndKind::kOutOfMemory).status;
}

int run(const Options& options) {
  if (!memory_available(kStartupMemory)) return out_of_memory();
  try {
    return run_mode(options);
  } catch (const std::bad_alloc&) {
    return out_of_memory();
  }
}

}  // namespace

int run_program(int argc, const char* const* argv, const SystemHelp& help) {
  if (!memory_available(command_line_memory(argc, argv))) return out_of_memory();
  const int status = run_command(parse_options(argc, argv), help, run);
  std::fflush(stdout);
  std::fflush(stderr);
  system::done();
  return status;
}

}  // namespace frame
