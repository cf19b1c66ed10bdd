#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "consoles/plain/plain_console.h"
#include "os/signals.h"

namespace consoles::plain {
namespace {

bool same_terminal(int a, int b) {
  struct stat first, second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) &&
         first.st_rdev == second.st_rdev && isatty(b);
}

// Typed at a terminal that is also standard output and echoes whole lines,
// the typing shows as it is typed and the transcript leaves it out. Any other
// terminal on standard input (the transcript piped on, say to tee) gets its
// echo turned off: the answer is shown by the transcript, after its question,
// and the echo would show it a second time on the same screen.
bool terminal_echoes_typing() {
  termios modes;
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &modes) != 0) return false;
  return (modes.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON) &&
         same_terminal(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace

// The signals of a break and an end must cut a blocked read short, so no
// SA_RESTART. A terminal on standard input has its suspend character turned
// off, so that Ctrl-Z is typed as a character as in the full-screen edition,
// and the echo with it where asked; with the echo off, what was typed and
// never shown stays unread, not left for the shell.
void PlainConsole::take_standard_streams() {
  signals_.emplace(interruption(), false);
  const bool echoes = terminal_echoes_typing();
  if (echoes) set_terminal_echoes();
  signals_->keep_modes(!echoes, !echoes);
}

// The handlers found, and the terminal's modes, are put back.
PlainConsole::~PlainConsole() = default;

}  // namespace consoles::plain
