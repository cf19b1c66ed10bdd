/*
 * Starts the program on three pipes and serves them from one poll loop, so neither side can stall
 * on a full pipe while the other waits. Input goes out as the pipe takes it, replies join the
 * pending input when their text shows on stdout, and the signal goes out once nothing is left to
 * write. The loop ends when stdout and stderr are both closed, and only then is the exit status
 * collected.
 */
#include "e2e/program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {
namespace {

// A blocking write of a long input could stop here while the program itself waits for its output
// to be read.
void set_nonblocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

Outcome run_program(const std::vector<std::string>& args, const std::string& input,
                    const Launch& launch) {
  // A program that ends before taking all of its input must not end the test.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The actions run in order, so the copies on 0, 1 and 2 exist before the originals are closed.
  // If the child kept in[1], it would hold its own stdin open and not see its end.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
    posix_spawn_file_actions_addclose(&actions, fd);

  std::vector<std::string> argv_strings;
  if (!launch.shell_setup.empty()) {
    // With -c the shell takes the next argument as $0 and the rest as "$@", so the arguments need
    // no quoting. The exec keeps the pid, so signals and the exit status are the program's own.
    argv_strings = {"/bin/sh", "-c", launch.shell_setup + "\nexec \"$0\" \"$@\""};
  }
  argv_strings.push_back(RLCALC_BINARY);
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into argv_strings, which must not change from here until the spawn.
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The program starts with SIGPIPE at its default, as from a shell, and
  // SIGINT and SIGQUIT too, which a shell ignores for the tests when they
  // were started in the background (make test &).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGPIPE, SIGINT, SIGQUIT}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);

  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
    throw std::runtime_error("spawn");
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // While the parent held the write ends of stdout and stderr, their reads would not come to an
  // end.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  set_nonblocking(in[1]);

  Outcome outcome;
  std::string pending = input;
  std::size_t written = 0, replied = 0;
  bool in_open = true, out_open = true, err_open = true, signalled = false;
  const auto close_input_when_done = [&] {
    if (in_open && written == pending.size() && replied == launch.replies.size() &&
        !launch.signal_after) {
      close(in[1]);
      in_open = false;
    }
  };
  close_input_when_done();
  while (out_open || err_open) {
    // poll skips a descriptor of -1. An idle pipe with room would otherwise make each call return
    // at once.
    pollfd fds[3] = {{out[0], POLLIN, 0},
                     {err[0], POLLIN, 0},
                     {in_open && written < pending.size() ? in[1] : -1, POLLOUT, 0}};
    if (poll(fds, 3, 30000) <= 0) {  // hung: end it, and let the test see the loss
      kill(pid, SIGKILL);
      break;
    }
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? outcome.out : outcome.err).append(buffer, n);
      } else {
        (i == 0 ? out_open : err_open) = false;
      }
    }
    if (in_open && (fds[2].revents & (POLLOUT | POLLERR))) {
      const ssize_t n = write(in[1], pending.data() + written, pending.size() - written);
      if (n > 0) written += n;
      // The program has closed its stdin; with SIGPIPE ignored this comes back as an error, and
      // the rest of the input is dropped.
      if (n < 0) {
        close(in[1]);
        in_open = false;
      }
    }
    // The search covers all output so far, so a text that was already shown matches at once.
    if (in_open && replied < launch.replies.size() &&
        outcome.out.find(launch.replies[replied].text) != std::string::npos) {
      pending += launch.replies[replied++].input;
    }
    close_input_when_done();
    if (launch.signal_after && !signalled && written == pending.size() &&
        outcome.out.find(launch.signal_after->text) != std::string::npos) {
      usleep(200 * 1000);
      kill(pid, launch.signal_after->signal);
      signalled = true;
    }
  }
  if (in_open) close(in[1]);
  close(out[0]);
  close(err[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A program killed as hung gives 128 + 9 = 137.
  outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return outcome;
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened reads as an empty string, with no error.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string fixture(const std::string& name) {
  return read_file(std::string(RLCALC_SOURCE_DIR) + "/tests/e2e/fixtures/" + name);
}

}  // namespace e2e
