#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "printers/command_printer.h"
#include "printers/posix_io.h"

extern char** environ;

namespace printers {

std::optional<std::string> CommandPrinter::start() {
  int input[2];
  if (pipe2(input, O_CLOEXEC) != 0) return std::strerror(errno);
  int errors[2];
  if (pipe2(errors, O_CLOEXEC) != 0) {
    const int error = errno;
    for (const int fd : input) ::close(fd);
    return std::strerror(error);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);

  // The command runs in its own process group, so that a Ctrl-C meant for
  // the dialogue does not cut the print job short, and so that the whole job
  // can be ended when it overstays.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ})
    sigaddset(&signals, s);
  posix_spawnattr_setsigdefault(&attributes, &signals);

  const std::string shell = shell_.empty() ? "/bin/sh" : shell_;
  std::string name = "sh";
  std::string option = "-c";
  char* argv[] = {name.data(), option.data(), command_.data(), nullptr};
  const int result = posix_spawn(&pid_, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);

  if (result != 0) {
    for (const int fd : {input[0], input[1], errors[0]}) ::close(fd);
    return std::strerror(result);
  }
  unread_ = input[0];
  input_ = input[1];
  errors_ = errors[0];
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  fcntl(errors_, F_SETFL, fcntl(errors_, F_GETFL) | O_NONBLOCK);
#ifdef SYS_pidfd_open
  ended_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
#endif
  return std::nullopt;
}

WriteOutcome CommandPrinter::write(std::string_view bytes, std::size_t& written) {
  return write_all(
      interruption_, input_, bytes, written, time_limit_, [this] { return command_done(); },
      wakers(), kStopLookStep);
}

// The stderr pipe at its end is not looked at again: it would wake every wait.
bool CommandPrinter::command_done() {
  char bytes[4096];
  ssize_t count = -1;
  while (errors_ >= 0 && (count = ::read(errors_, bytes, sizeof bytes)) > 0)
    keep_error_output(bytes, static_cast<std::size_t>(count));
  if (errors_ >= 0 && count == 0) ::close(std::exchange(errors_, -1));
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0 || stopped_for_terminal() != TerminalStop::kNone;
}

// A command in a process group of its own that reads the terminal, or
// writes to it under `stty tostop`, is stopped by it.
TerminalStop CommandPrinter::stopped_for_terminal() const {
  siginfo_t info{};
  if (waitid(P_PGID, static_cast<id_t>(pid_), &info, WSTOPPED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid == 0 || info.si_code != CLD_STOPPED)
    return TerminalStop::kNone;
  if (info.si_status == SIGTTIN) return TerminalStop::kReading;
  if (info.si_status == SIGTTOU) return TerminalStop::kWriting;
  return TerminalStop::kNone;
}

std::vector<Waker> CommandPrinter::wakers() const {
  return {{ended_, POLLIN}, {errors_, POLLIN}};
}

void CommandPrinter::close_input() {
  if (input_ >= 0) ::close(std::exchange(input_, -1));
}

void CommandPrinter::end_the_rest() {
  kill(-pid_, SIGKILL);
}

CommandJob CommandPrinter::how_it_ended() {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  CommandJob job;
  if (info.si_code == CLD_EXITED) job.exit_status = info.si_status;
  if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) job.killed_by = info.si_status;
  // The job's input is closed, so nothing of the job reads on but what it
  // left running after it went well.
  pollfd pipe{unread_, POLLIN, 0};
  job.left_unread = poll(&pipe, 1, 0) > 0 && (pipe.revents & POLLIN);
  command_done();  // takes in the rest of its error output
  return job;
}

void CommandPrinter::let_go() {
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  for (int* fd : {&unread_, &errors_, &ended_})
    if (*fd >= 0) ::close(std::exchange(*fd, -1));
}

std::string CommandPrinter::words_of(long error) {
  return std::strerror(static_cast<int>(error));
}

}  // namespace printers
