/*
 * Sends report bytes to a file, a named pipe or a shell command, and picks the target from a
 * string or the environment. A printer opens its target lazily, and send() answers with status
 * bits, 0 for success. Messages for the user are stored on the way and handed out by close(),
 * which the destructors also call, dropping the text. Both printers write through write_byte() on
 * a non-blocking descriptor, so a deadline or a termination request can end a wait.
 */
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

// The most bytes of a command's error output quoted in a failure message, taken from its start.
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
    // A SIGPIPE already pending here was not raised by the guarded write, so the destructor leaves
    // it pending.
    was_pending_ = is_pending();
  }
  ~SigpipeBlocked() {
    if (!was_pending_ && is_pending()) {
      // A zero timeout makes sigtimedwait() take the signal without waiting for another.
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

// A full disk, an exhausted quota and a file at its size limit all count as running out of paper.
uint8_t status_of_write_error(int error) {
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
    return kPrinterOutOfPaper | kPrinterIoError;
  }
  return kPrinterIoError;
}

int milliseconds_until(Clock::time_point deadline) {
  // Rounded up, so 0.3 ms left gives 1 and not 0: a result of 0 means that the deadline has
  // passed.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

struct WriteOutcome {
  uint8_t status = 0;
  int error = 0;  // errno of a failed write
};

// Writes one byte to a non-blocking descriptor, waiting for room until the
// deadline; a termination request ends the wait at once.
WriteOutcome write_byte(int fd, uint8_t byte, Clock::time_point deadline) {
  for (;;) {
    ssize_t written;
    int error;
    {
      SigpipeBlocked blocked;
      written = ::write(fd, &byte, 1);
      // Saved inside the block, because the system calls in the guard's destructor may change
      // errno.
      error = errno;
    }
    if (written == 1) return {};
    if (written < 0 && error == EINTR) continue;
    if (written < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
      const int wait = milliseconds_until(deadline);
      if (wait == 0 || pending_termination() != 0) return {kPrinterTimeout, 0};
      pollfd target{fd, POLLOUT, 0};
      // Room, a timeout and an interrupting signal all lead back to the write, which is tried once
      // more before the deadline is checked.
      if (poll(&target, 1, wait) < 0 && errno != EINTR) return {kPrinterIoError, errno};
      continue;
    }
    if (written < 0) return {status_of_write_error(error), error};
    // A write that took no byte yet reported no error sets no errno, so EIO stands in for it.
    return {kPrinterIoError, EIO};
  }
}

// Puts line ends between the messages but not after the last; no messages give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

class NoPrinter : public Printer {
 public:
  bool available() const override { return false; }
  uint8_t send(uint8_t) override { return kPrinterIoError; }
};

}  // namespace

FilePrinter::FilePrinter(std::string path, std::chrono::milliseconds time_limit, bool announce)
    : path_(std::move(path)), time_limit_(time_limit), announce_(announce) {}

FilePrinter::~FilePrinter() {
  close();
}

// Does its work only before the first open or while a named pipe still lacks a reader. Once open,
// unavailable or closed, the state stays as it is here, so send() and available() may call this
// freely.
void FilePrinter::open_path() const {
  if (state_ != State::kUnopened && state_ != State::kAwaitingReader) return;
  // O_APPEND keeps what the file already holds. O_NONBLOCK stops a named pipe without a reader
  // from blocking the open; it fails with ENXIO instead.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               0666);
  if (fd_ >= 0) {
    state_ = State::kOpen;
  } else if (errno == ENXIO) {
    state_ = State::kAwaitingReader;
  } else {
    open_error_ = "rlcalc: cannot open " + path_ + ": " + std::strerror(errno);
    state_ = State::kUnavailable;
  }
}

// Really opens the target, and so may create the file. A pipe still awaiting its reader counts as
// available, since send() waits for one.
bool FilePrinter::available() const {
  open_path();
  return state_ == State::kOpen || state_ == State::kAwaitingReader;
}

uint8_t FilePrinter::failed(uint8_t status, std::string reason) {
  // Only the first failure is kept until close(); later ones are often just its consequences.
  if (failure_.empty()) failure_ = std::move(reason);
  return status;
}

uint8_t FilePrinter::send(uint8_t byte) {
  // One deadline covers both the wait for a reader and the write: a reader arriving after 3 of 10
  // seconds leaves 7 for the byte.
  const Clock::time_point deadline = Clock::now() + time_limit_;
  open_path();
  while (state_ == State::kAwaitingReader) {
    if (Clock::now() >= deadline || pending_termination() != 0) {
      return failed(kPrinterTimeout, "rlcalc: nobody opened " + path_ + " for reading in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    open_path();
  }
  // No message is stored here: a failed open has already left its own in open_error_.
  if (state_ != State::kOpen) return kPrinterIoError;
  const WriteOutcome outcome = write_byte(fd_, byte, deadline);
  if (outcome.status == 0) {
    wrote_ = true;
    return 0;
  }
  if (outcome.status == kPrinterTimeout) {
    return failed(outcome.status, "rlcalc: writing to " + path_ + " timed out");
  }
  return failed(outcome.status,
                "rlcalc: cannot write to " + path_ + ": " + std::strerror(outcome.error));
}

std::string FilePrinter::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::vector<std::string> lines;
  if (!open_error_.empty()) lines.push_back(std::exchange(open_error_, {}));
  if (!failure_.empty()) lines.push_back(std::exchange(failure_, {}));
  // The notice appears only if at least one byte was written, and exchange() keeps a second
  // close() from repeating it.
  if (announce_ && std::exchange(wrote_, false)) {
    lines.push_back("rlcalc: the report went to " + path_);
  }
  state_ = State::kClosed;
  return joined(lines);
}

CommandPrinter::CommandPrinter(std::string command, std::chrono::milliseconds time_limit,
                               std::string shell)
    : command_(std::move(command)), time_limit_(time_limit), shell_(std::move(shell)) {}

CommandPrinter::~CommandPrinter() {
  close();
}

// Starts the shell with a pipe as its input. On failure startable_ goes false, so later calls of
// send() fail at once instead of trying again.
void CommandPrinter::start() {
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and never see its end.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    failures_.push_back("rlcalc: printer command '" + command_ +
                        "' could not be started: " + std::strerror(errno));
    startable_ = false;
    return;
  }
  // A file, unlike a pipe, needs no reader while the job runs. Without one, the command simply
  // inherits the program's error output.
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
  // Group 0 means a new group numbered after the child's own pid, which is what lets end_job()
  // signal -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t signals;
  sigemptyset(&signals);
  // Blocked and ignored signals survive an exec, so the command gets an empty mask and default
  // actions.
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
  ::close(pipe_fds[0]);

  if (result != 0) {
    ::close(pipe_fds[1]);
    if (errors_) std::fclose(errors_);
    errors_ = nullptr;
    // posix_spawn() returns its error number, so the message uses result and not errno.
    failures_.push_back("rlcalc: printer command '" + command_ +
                        "' could not be started: " + std::strerror(result));
    startable_ = false;
    return;
  }
  fd_ = pipe_fds[1];
  // Only the write end becomes non-blocking; the command still reads its input in the ordinary
  // blocking way.
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  running_ = true;
}

uint8_t CommandPrinter::send(uint8_t byte) {
  // After end_job() the printer is still startable, so the next byte begins a new job.
  if (!running_ && startable_) start();
  if (!running_) return kPrinterIoError;
  return write_byte(fd_, byte, Clock::now() + time_limit_).status;
}

std::string CommandPrinter::error_output() const {
  if (!errors_) return {};
  std::string text(kKeptErrorOutput, '\0');
  std::rewind(errors_);
  text.resize(std::fread(text.data(), 1, text.size(), errors_));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Closing the pipe tells the command that its input is complete. Then come the wait, the end of
// the process group and the reaping, in that order, and last the verdict. Without a running job it
// returns 0.
uint8_t CommandPrinter::end_job() {
  if (!running_) return 0;
  running_ = false;
  ::close(fd_);
  fd_ = -1;

  // The shell is looked at without being reaped, so that its process group
  // cannot be taken by a new process before it is ended below. A request to
  // end the program ends the wait at once.
  const Clock::time_point deadline = Clock::now() + time_limit_;
  // Starts zeroed, and si_pid stays 0 until the shell has exited; the loop and overstayed both
  // rely on that.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0 && Clock::now() < deadline && pending_termination() == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool overstayed = info.si_pid == 0;
  // Nothing of a finished job may linger: whatever is left of its group goes.
  kill(-pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }

  const std::string who = "rlcalc: printer command '" + command_ + "'";
  std::string failure;
  uint8_t outcome = kPrinterIoError;
  // Tested first, because a shell ended by the SIGKILL above would otherwise be reported as killed
  // by signal 9. A wait cut short by a termination request lands here too.
  if (overstayed) {
    failure = who + " did not finish in time and was ended";
    outcome = kPrinterTimeout;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    failure = who + " exited with status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    failure = who + " was killed by signal " + std::to_string(WTERMSIG(status));
  } else {
    outcome = 0;
  }
  // Error output is quoted only beneath a failure; a job that succeeded leaves its warnings
  // unreported.
  if (const std::string output = error_output(); !failure.empty() && !output.empty()) {
    failure += "\n" + output;
  }
  if (errors_) std::fclose(errors_);
  errors_ = nullptr;
  if (!failure.empty()) failures_.push_back(std::move(failure));
  return outcome;
}

std::string CommandPrinter::close() {
  end_job();
  // Several jobs may have failed since the last call; their messages come out together and the
  // list is emptied.
  return joined(std::exchange(failures_, {}));
}

// "none" gives a printer that refuses each byte, "|lp" runs lp through the shell, and other text
// is a file path.
std::unique_ptr<Printer> make_printer(std::string_view target,
                                      std::chrono::milliseconds time_limit) {
  if (target == "none") return std::make_unique<NoPrinter>();
  if (target.starts_with('|')) {
    return std::make_unique<CommandPrinter>(std::string(target.substr(1)), time_limit);
  }
  return std::make_unique<FilePrinter>(std::string(target), time_limit);
}

std::unique_ptr<Printer> make_default_printer(std::chrono::milliseconds time_limit) {
  // A variable set to nothing counts as unset.
  if (const char* target = std::getenv("RLCALC_PRINTER"); target && *target) {
    return make_printer(target, time_limit);
  }
  if (lp_on_path()) return make_printer("|lp", time_limit);
  // The user did not choose this file, so close() announces where the report went.
  return std::make_unique<FilePrinter>(kDefaultReportFile, time_limit, true);
}

bool lp_on_path() {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (;;) {
    const std::size_t colon = dirs.find(':');
    // An empty entry, as in "/bin::/usr/bin" or after a final colon, stands for the current
    // directory.
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/lp";
    struct stat info;
    // Directories can pass the X_OK test as well, hence the check for a regular file.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace console
