#include "console/printers/printers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "console/break_flag.h"

extern char** environ;

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kKeptErrorOutput = 4096;

// A write to a pipe whose reader is gone must come back as EPIPE instead of
// killing the program: SIGPIPE is blocked around the write, and one that the
// write raised is taken off the pending set before the mask is restored.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &sigpipe_, &previous_);
    was_pending_ = is_pending();
  }
  ~SigpipeBlocked() {
    if (!was_pending_ && is_pending()) {
      const timespec no_wait{};
      sigtimedwait(&sigpipe_, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  bool is_pending() const {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
  }

  sigset_t sigpipe_;
  sigset_t previous_;
  bool was_pending_ = false;
};

uint8_t status_of_write_error(int error) {
  if (error == ENOSPC || error == EDQUOT) return kPrinterOutOfPaper | kPrinterIoError;
  return kPrinterIoError;
}

int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Writes one byte to a non-blocking descriptor, waiting for room until the
// deadline; a termination request ends the wait at once.
uint8_t write_byte(int fd, uint8_t byte, Clock::time_point deadline) {
  for (;;) {
    ssize_t written;
    int error;
    {
      SigpipeBlocked blocked;
      written = ::write(fd, &byte, 1);
      error = errno;
    }
    if (written == 1) return 0;
    if (written < 0 && error == EINTR) continue;
    if (written < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
      const int wait = milliseconds_until(deadline);
      if (wait == 0 || pending_termination() != 0) return kPrinterTimeout;
      pollfd target{fd, POLLOUT, 0};
      if (poll(&target, 1, wait) < 0 && errno != EINTR) return kPrinterIoError;
      continue;
    }
    return written < 0 ? status_of_write_error(error) : kPrinterIoError;
  }
}

class NoPrinter : public Printer {
 public:
  bool available() const override { return false; }
  uint8_t send(uint8_t) override { return kPrinterIoError; }
};

}  // namespace

FilePrinter::FilePrinter(std::string path, std::chrono::milliseconds time_limit)
    : path_(std::move(path)), time_limit_(time_limit) {
  awaiting_reader_ = !open_path();
}

FilePrinter::~FilePrinter() {
  close();
}

bool FilePrinter::open_path() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0666);
  return fd_ >= 0 || errno != ENXIO;
}

uint8_t FilePrinter::send(uint8_t byte) {
  const Clock::time_point deadline = Clock::now() + time_limit_;
  while (awaiting_reader_) {
    if (open_path()) {
      awaiting_reader_ = false;
    } else if (Clock::now() >= deadline || pending_termination() != 0) {
      return kPrinterTimeout;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (fd_ < 0) return kPrinterIoError;
  return write_byte(fd_, byte, deadline);
}

std::string FilePrinter::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  awaiting_reader_ = false;
  return {};
}

CommandPrinter::CommandPrinter(std::string command, std::chrono::milliseconds time_limit,
                               std::string shell)
    : command_(std::move(command)), time_limit_(time_limit), shell_(std::move(shell)) {}

CommandPrinter::~CommandPrinter() {
  close();
}

void CommandPrinter::start() {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    start_error_ = errno;
    state_ = State::kNotStartable;
    return;
  }
  errors_ = std::tmpfile();
  if (errors_) fcntl(fileno(errors_), F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errors_) posix_spawn_file_actions_adddup2(&actions, fileno(errors_), STDERR_FILENO);

  // The command runs in its own process group, so that a Ctrl-C meant for
  // the dialogue does not cut the print job short.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&signals, s);
  posix_spawnattr_setsigdefault(&attributes, &signals);

  std::string name = "sh";
  std::string option = "-c";
  char* argv[] = {name.data(), option.data(), command_.data(), nullptr};
  const int result = posix_spawn(&pid_, shell_.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);

  if (result != 0) {
    ::close(pipe_fds[1]);
    start_error_ = result;
    state_ = State::kNotStartable;
    return;
  }
  fd_ = pipe_fds[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  state_ = State::kRunning;
}

uint8_t CommandPrinter::send(uint8_t byte) {
  if (state_ == State::kNotStarted) start();
  if (state_ != State::kRunning) return kPrinterIoError;
  return write_byte(fd_, byte, Clock::now() + time_limit_);
}

std::string CommandPrinter::error_output() const {
  if (!errors_) return {};
  std::string text(kKeptErrorOutput, '\0');
  std::rewind(errors_);
  text.resize(std::fread(text.data(), 1, text.size(), errors_));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string CommandPrinter::close() {
  const std::string who = "rlcalc: printer command '" + command_ + "'";
  std::string message;
  if (state_ == State::kNotStartable) {
    message = who + " could not be started: " + std::strerror(start_error_);
  } else if (state_ == State::kRunning) {
    ::close(fd_);
    int status = 0;
    // A command that neither reads nor ends must not hold the program's end.
    const auto deadline = std::chrono::steady_clock::now() + time_limit_;
    pid_t done;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == 0) {
      message = who + " was still running after the report; not waiting for it";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      message = who + " exited with status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      message = who + " was killed by signal " + std::to_string(WTERMSIG(status));
    }
    if (const std::string output = error_output(); !message.empty() && !output.empty()) {
      message += "\n" + output;
    }
  }
  if (errors_) std::fclose(errors_);
  errors_ = nullptr;
  fd_ = -1;
  state_ = State::kClosed;
  return message;
}

std::unique_ptr<Printer> make_printer(std::string_view target,
                                      std::chrono::milliseconds time_limit) {
  if (target == "none") return std::make_unique<NoPrinter>();
  if (target.starts_with('|')) {
    return std::make_unique<CommandPrinter>(std::string(target.substr(1)), time_limit);
  }
  return std::make_unique<FilePrinter>(std::string(target), time_limit);
}

std::string default_printer_target() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/lp";
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return "|lp";
    }
    if (colon == std::string_view::npos) return "none";
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace console
