#pragma once
// What cuts the dialogue short: a user break (Ctrl-C) and a request to end
// the program (SIGTERM, SIGHUP, a console being closed). Each console owns
// one and gives it to the session, which hands it to whatever waits: the
// line editor, the output and the printer. The first end posted decides: a
// break followed by a request to end stays a break, and of two requests to
// end the first one's signal is the status.

#include <atomic>

namespace core {

class Interruption {
 public:
  Interruption() = default;
  virtual ~Interruption() = default;
  Interruption(const Interruption&) = delete;
  Interruption& operator=(const Interruption&) = delete;

  // Both async-signal-safe: a signal handler or a control handler calls them.
  void post_break() noexcept;
  void post_termination(int signal) noexcept;

  // Reads and clears the pending break; delivered as Ctrl-C before any key
  // typed after it.
  bool take_break() noexcept;
  bool break_pending() const noexcept;
  // The signal of the request to end, once one was asked for first; else 0.
  int pending_termination() const noexcept;

  // Where keys are typed among which the console looks for a Ctrl-C (a
  // terminal in raw mode, whose Ctrl-C is no signal): a wait other than for
  // a key wakes when it is readable, so that look_for_break() sees one at
  // once. -1 where a break comes as a signal or an event.
  virtual int key_descriptor() const { return -1; }

  // For a wait other than for a key (the printer's): true when it must be
  // given up because a break or a request to end is pending. It looks for a
  // break typed meanwhile first (look_for_break).
  bool wait_cut_short();

 protected:
  // A keyboard that reads Ctrl-C as a key has no signal to post a break for
  // it: while the program waits for something other than a key, its console
  // looks here for a Ctrl-C typed meanwhile and posts the break itself.
  virtual void look_for_break() {}

 private:
  static constexpr int kNoEnd = 0;
  static constexpr int kBreakEnd = -1;
  static_assert(std::atomic<int>::is_always_lock_free, "used from signal handlers");
  static_assert(std::atomic<bool>::is_always_lock_free, "used from signal handlers");

  std::atomic<int> first_end_{kNoEnd};  // kBreakEnd or a signal, once asked for
  std::atomic<bool> break_pending_{false};
};

// Thrown by the line editor on Ctrl-C; the frame answers with the break report.
struct BreakRequested {};

// Thrown by the line editor, and by the output when a printer's wait gave up
// for it, when a termination is pending; the frame hands the display back and
// exits with 128 + the signal's number.
struct TerminationRequested {
  int signal;
};

}  // namespace core
