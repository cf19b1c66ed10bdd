#include "printers/command_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

extern char** environ;

namespace printers {
namespace {

constexpr std::size_t kKeptErrorOutput = 4096;

}  // namespace

CommandPrinter::CommandPrinter(core::Interruption& interruption, std::string command,
                               std::chrono::milliseconds time_limit, std::string shell)
    : interruption_(interruption),
      command_(std::move(command)),
      time_limit_(time_limit),
      shell_(std::move(shell)) {}

CommandPrinter::~CommandPrinter() {
  close();
}

void CommandPrinter::start() {
  const std::string cannot_start =
      "rlcalc: printer command '" + command_ + "' could not be started: ";
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    failures_.push_back(cannot_start + std::strerror(errno));
    startable_ = false;
    return;
  }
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

  std::string name = "sh";
  std::string option = "-c";
  char* argv[] = {name.data(), option.data(), command_.data(), nullptr};
  const int result = posix_spawn(&pid_, shell_.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);

  if (result != 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (errors_) std::fclose(errors_);
    errors_ = nullptr;
    failures_.push_back(cannot_start + std::strerror(result));
    startable_ = false;
    return;
  }
  unread_ = pipe_fds[0];
  input_ = pipe_fds[1];
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  running_ = true;
}

uint8_t CommandPrinter::send(uint8_t byte) {
  if (!running_ && startable_) start();
  if (!running_) return core::kPrinterIoError;
  const WriteOutcome outcome =
      write_byte(interruption_, input_, byte, PrinterClock::now() + time_limit_,
                 [this] { return shell_ended(); });
  switch (outcome.end) {
    case WriteOutcome::End::kWritten:
      return 0;
    case WriteOutcome::End::kGivenUp:
      return finish(CommandJobEnd::kFinished);
    case WriteOutcome::End::kTimedOut:
      return finish(CommandJobEnd::kNotReading);
    case WriteOutcome::End::kCutShort:
      return finish(CommandJobEnd::kCutShort);
    default:
      return finish(CommandJobEnd::kWriteFailed, outcome.error);
  }
}

bool CommandPrinter::shell_ended() const {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0;
}

uint8_t CommandPrinter::end_job() {
  if (!running_) return 0;
  ::close(std::exchange(input_, -1));
  const WaitEnd waited = wait_until(
      interruption_, [this] { return shell_ended(); }, PrinterClock::now() + time_limit_);
  if (waited == WaitEnd::kTimedOut) return finish(CommandJobEnd::kTimedOut);
  if (waited == WaitEnd::kCutShort) return finish(CommandJobEnd::kCutShort);
  return finish(CommandJobEnd::kFinished);
}

// The job's input is closed and its group ended first, so nothing reads on.
bool CommandPrinter::left_unread() const {
  pollfd pipe{unread_, POLLIN, 0};
  return poll(&pipe, 1, 0) > 0 && (pipe.revents & POLLIN);
}

std::string CommandPrinter::error_output() const {
  if (!errors_) return {};
  std::string text(kKeptErrorOutput, '\0');
  std::rewind(errors_);
  text.resize(std::fread(text.data(), 1, text.size(), errors_));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

uint8_t CommandPrinter::finish(CommandJobEnd end, int write_error) {
  running_ = false;
  if (input_ >= 0) ::close(std::exchange(input_, -1));
  // Nothing of a finished job may linger: whatever is left of its group goes.
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  const bool unread = left_unread();
  ::close(std::exchange(unread_, -1));

  CommandJob job;
  job.end = end;
  if (end == CommandJobEnd::kWriteFailed) job.write_error = std::strerror(write_error);
  if (WIFEXITED(status)) job.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) job.killed_by = WTERMSIG(status);
  job.left_unread = unread;
  job.error_output = error_output();
  job.termination_signal = interruption_.pending_termination();
  CommandJobOutcome outcome = command_job_outcome(command_, job);
  if (errors_) std::fclose(errors_);
  errors_ = nullptr;
  if (!outcome.failure.empty()) failures_.push_back(std::move(outcome.failure));
  return outcome.status;
}

std::string CommandPrinter::close() {
  end_job();
  return joined(std::exchange(failures_, {}));
}

}  // namespace printers
