#pragma once
// The POSIX signals of a console, all in one place. While a console lives,
// its ConsoleSignals holds the handlers, and at every end of the console
// the handlers that were found are put back.
//
// Every handler is in signals_posix.cpp, and each does only what is
// async-signal-safe: it posts to the console's interruption (lock-free
// atomics), raises a flag (volatile sig_atomic_t), or calls write, getpgrp,
// tcgetpgrp, tcgetattr, tcsetattr, tcflush, sigaction, pthread_sigmask and
// raise; a crash's handler also makes the one call set for it
// (set_crash_rescue).
//
// - SIGINT posts a break, and each signal that ends the program a
//   termination with its number, to the console's interruption. A signal
//   that was ignored when the program started (nohup's SIGHUP, SIGINT of a
//   job a script started in the background) stays ignored. While one of
//   these handlers runs the others are held back, so that of two sent
//   together the one delivered first is also the one handled first.
// - A crash (kCrashSignals) gives the terminal back from what was set
//   beforehand, its modes as found and the bytes that end the screen's
//   modes, and then dies of its signal.
// - The stop signals and SIGCONT keep their default actions, unless the
//   console has the modes of its terminal kept over stops (keep_modes) or
//   takes them as flags in its own flow (flag_job_signals).
//
// A process in the background does not take the terminal: the modes it runs
// with are set only while it is in the terminal's foreground process group.
// What it changed is put back wherever it is, as the shell may have taken
// the terminal before the program could hand it back.

#include <signal.h>

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/device/interruption.h"

namespace os::posix {

// SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE and the rest
// whose default action ends the program, the real-time signals included;
// not SIGINT (a break), nor the faults that are crashes.
std::span<const int> ending_signals();

// Adds them to the set.
void add_ending_signals(sigset_t& set);

// The faults of the program itself, whose default action it keeps once the
// terminal is rescued.
inline constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

// Whether the process is in the foreground process group of the terminal on
// `fd`; also true where no job control applies (the descriptor is not the
// process's controlling terminal, or it has no foreground group).
bool in_foreground(int fd);

// Stops the process as the stop signal does by default, whatever handler it
// has, and returns once it continues; async-signal-safe.
void stop_process(int signal);

// Waits, stopped as a background job that uses the terminal is (SIGTTOU to
// its process group), until the process is in the foreground of the
// terminal on `fd`: a `fg` continues it there. False when a termination was
// posted to `interruption` meanwhile, or when nothing can continue it there
// (its process group is orphaned, so its stops are discarded).
bool wait_for_foreground(int fd, const core::Interruption& interruption);

// The modes of the terminals on stdin and stdout as they are now, to be put
// back at the console's end, a crash's and a stop's. Taken again after a
// stop: what the shell left is what is handed back from then on.
void save_terminal_modes();
// Puts them back; async-signal-safe.
void put_back_terminal_modes();

// What a crash writes to stdout before it puts the modes back, while the
// terminal is taken (the ends of the alternate screen, keypad and attribute
// modes; the cursor's shape), and a call it makes first with stdout (the
// Linux console's tone cut off), which must be async-signal-safe. Empty
// bytes and no call once the terminal is handed back.
void set_crash_rescue(std::string_view bytes, void (*call)(int fd) = nullptr);

// Flags raised by the handlers of flag_job_signals, each read and cleared.
bool take_interrupted();  // SIGINT: a break was posted
bool take_resized();      // SIGWINCH
bool take_continued();    // SIGCONT
int take_stop();          // SIGTSTP, SIGTTIN or SIGTTOU: the signal, or 0

class ConsoleSignals {
 public:
  // SIGINT and the ending signals post to `interruption` from now on, and a
  // crash rescues the terminal. `restart`: whether the calls that an ending
  // signal's handler cuts short are restarted; never for SIGINT, which must
  // end a wait for a key. One console's at a time.
  ConsoleSignals(core::Interruption& interruption, bool restart);
  // Puts back every handler found, and the modes of a terminal kept here.
  ~ConsoleSignals();
  ConsoleSignals(const ConsoleSignals&) = delete;
  ConsoleSignals& operator=(const ConsoleSignals&) = delete;

  // A console that needs of the terminal on stdin no more than its modes
  // (plain mode): they are saved, and from now on the terminal runs with
  // its suspend characters off (Ctrl-Z is typed as a character) and, where
  // `echo_off`, its echo off. A stop puts the modes found back and stops;
  // once continued in the foreground, the running modes are set again over
  // what the shell left, which the end then puts back. `drop_unread`: typing
  // never read is dropped whenever the modes are put back. False when stdin
  // is no terminal.
  bool keep_modes(bool echo_off, bool drop_unread);

  // A console that hands the terminal back itself (full screen): the stop
  // signals, SIGCONT and SIGWINCH raise flags for its own flow, and SIGINT
  // is flagged besides its break.
  void flag_job_signals();

 private:
  void install(int signal, void (*handler)(int), int flags, const sigset_t& mask);

  std::vector<std::pair<int, struct sigaction>> found_;
  stack_t found_stack_{};
};

}  // namespace os::posix
