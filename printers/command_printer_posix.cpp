#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "printers/command_printer.h"
#include "printers/posix_io.h"

extern char** environ;

namespace printers {
namespace {

constexpr std::size_t kKeptErrorOutput = 4096;

}  // namespace

std::optional<std::string> CommandPrinter::start() {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::strerror(errno);
  // Only this thread starts processes, so none can inherit the pipe before
  // its flags are set.
  for (const int fd : pipe_fds) fcntl(fd, F_SETFD, FD_CLOEXEC);
  errors_ = std::tmpfile();
  if (errors_) fcntl(fileno(errors_), F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errors_) posix_spawn_file_actions_adddup2(&actions, fileno(errors_), STDERR_FILENO);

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
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGXFSZ})
    sigaddset(&signals, s);
  posix_spawnattr_setsigdefault(&attributes, &signals);

  const std::string shell = shell_.empty() ? "/bin/sh" : shell_;
  std::string name = "sh";
  std::string option = "-c";
  char* argv[] = {name.data(), option.data(), command_.data(), nullptr};
  const int result = posix_spawn(&pid_, shell.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);

  if (result != 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (errors_) std::fclose(errors_);
    errors_ = nullptr;
    return std::strerror(result);
  }
  unread_ = pipe_fds[0];
  input_ = pipe_fds[1];
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  return std::nullopt;
}

WriteOutcome CommandPrinter::write(uint8_t byte, PrinterClock::time_point deadline) {
  return write_byte(interruption_, input_, byte, deadline, [this] { return command_ended(); });
}

bool CommandPrinter::command_ended() const {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0;
}

void CommandPrinter::close_input() {
  if (input_ >= 0) ::close(std::exchange(input_, -1));
}

CommandJob CommandPrinter::reap() {
  close_input();
  // Nothing of a finished job may linger: whatever is left of its group goes.
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  CommandJob job;
  if (WIFEXITED(status)) job.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) job.killed_by = WTERMSIG(status);
  // The job's input is closed and its group ended first, so nothing reads on.
  pollfd pipe{unread_, POLLIN, 0};
  job.left_unread = poll(&pipe, 1, 0) > 0 && (pipe.revents & POLLIN);
  ::close(std::exchange(unread_, -1));
  if (errors_) {
    std::string text(kKeptErrorOutput, '\0');
    std::rewind(errors_);
    text.resize(std::fread(text.data(), 1, text.size(), errors_));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    job.error_output = std::move(text);
    std::fclose(std::exchange(errors_, nullptr));
  }
  return job;
}

std::string CommandPrinter::words_of(long error) {
  return std::strerror(static_cast<int>(error));
}

}  // namespace printers
