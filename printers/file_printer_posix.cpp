#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "printers/device_directory.h"
#include "printers/file_printer.h"
#include "printers/posix_io.h"

// Where there are open file description locks (Linux), the lock is one on a
// byte far past any end a file reaches, the byte the Windows edition locks
// with LockFileEx: Wine takes that as an fcntl lock on the same byte, and a
// network file system passes it on to the server, so a Windows run and a
// terminal run keep out of each other's reports. Being past the end, it
// holds up no reader or writer that does not take it too. Elsewhere the lock
// is flock's, which only other terminal runs take.

namespace printers {
namespace {

std::string& device_directory() {
  static std::string directory = "/dev";
  return directory;
}

std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? resolved : std::string();
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The lock request of a report, made where the locks are kept.
bool request_lock(int fd, bool wait) {
#ifdef F_OFD_SETLK
  struct flock place {};
  place.l_type = F_WRLCK;
  place.l_whence = SEEK_SET;
  place.l_start = static_cast<off_t>(kLockedByte);
  place.l_len = 1;
  return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &place) == 0;
#else
  return flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0;
#endif
}

bool lock_is_busy(int error) {
  return error == EAGAIN || error == EACCES || error == EWOULDBLOCK || error == EINTR;
}

// A blocking lock request, made in a thread of its own so that its wait can
// end at the deadline, or for a break or an end. The thread's descriptor is
// a duplicate of the report's, so the lock it gets is the report's; one that
// is given up lets go of the lock as soon as it has it.
class LockRequest {
 public:
  static std::shared_ptr<LockRequest> start(int fd) {
    auto request = std::shared_ptr<LockRequest>(new LockRequest);
    if (pipe2(request->done_, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    request->fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (request->fd_ < 0) return nullptr;
    // The thread takes no signal: they are the program's, for its own
    // thread to see.
    sigset_t all, kept;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &kept);
    std::thread([request] { request->wait(); }).detach();
    pthread_sigmask(SIG_SETMASK, &kept, nullptr);
    return request;
  }
  ~LockRequest() {
    for (const int fd : {fd_, done_[0], done_[1]})
      if (fd >= 0) ::close(fd);
  }

  int done_descriptor() const { return done_[0]; }
  bool answered() const { return answered_; }
  // The lock's outcome once answered: taken, or a file system without locks.
  // Given up before: the thread lets go of the lock when it comes.
  bool give_up() {
    std::lock_guard hold(mutex_);
    if (!answered_) given_up_ = true;
    return answered_;
  }

 private:
  LockRequest() = default;
  void wait() {
    while (!request_lock(fd_, true) && errno == EINTR) {
    }
    std::lock_guard hold(mutex_);
    answered_ = true;
    if (given_up_) {
      ::close(std::exchange(fd_, -1));  // lets go of the lock, unless the report's own is open
      return;
    }
    const char done = 1;
    [[maybe_unused]] const ssize_t written = ::write(done_[1], &done, 1);
  }

  int fd_ = -1;
  int done_[2] = {-1, -1};
  std::mutex mutex_;
  std::atomic<bool> answered_ = false;
  bool given_up_ = false;
};

}  // namespace

void set_device_directory(std::string directory) {
  device_directory() = std::move(directory);
}

// The name the path comes to through its symbolic links is looked for in
// the folder it comes to, however the path spells that folder.
bool names_a_missing_device(const std::string& path) {
  std::string target = path;
  for (int link = 0;; ++link) {
    struct stat info;
    if (lstat(target.c_str(), &info) != 0) break;
    if (!S_ISLNK(info.st_mode) || link == 40) return false;
    char to[PATH_MAX];
    const ssize_t size = readlink(target.c_str(), to, sizeof to - 1);
    if (size < 0) return false;
    const std::string next(to, static_cast<std::size_t>(size));
    target = next.starts_with('/') ? next : folder_of(target) + "/" + next;
  }
  const std::string folder = real_path(folder_of(target));
  return !folder.empty() && folder == real_path(device_directory());
}

long FilePrinter::open_file() const {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  file_ = ::open(path_.c_str(), kFlags);
  if (file_ >= 0 || errno != ENOENT) return file_ >= 0 ? 0 : errno;
  if (names_a_missing_device(path_)) return ENOENT;
  file_ = ::open(path_.c_str(), kFlags | O_CREAT, 0666);
  return file_ >= 0 ? 0 : errno;
}

bool FilePrinter::is_regular_file() const {
  struct stat info;
  return fstat(file_, &info) == 0 && S_ISREG(info.st_mode);
}

FilePrinter::Locked FilePrinter::lock(PrinterClock::time_point deadline) {
  if (request_lock(file_, false) || !lock_is_busy(errno)) return Locked::kTaken;
  const std::shared_ptr<LockRequest> request = LockRequest::start(file_);
  if (!request) return Locked::kTimedOut;
  const Waker done{request->done_descriptor(), POLLIN};
  const WaitEnd waited = wait_until(
      interruption_, [&] { return request->answered(); }, deadline, {&done, 1},
      std::chrono::hours(1));
  if (waited == WaitEnd::kDone || request->give_up()) return Locked::kTaken;
  return waited == WaitEnd::kCutShort ? Locked::kCutShort : Locked::kTimedOut;
}

bool FilePrinter::has_the_name() const {
  struct stat held, named;
  return fstat(file_, &held) == 0 && stat(path_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

long long FilePrinter::file_size() const {
  struct stat info;
  return fstat(file_, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

void FilePrinter::cut_back(long long size) {
  while (ftruncate(file_, static_cast<off_t>(size)) != 0 && errno == EINTR) {
  }
}

WriteOutcome FilePrinter::write(std::string_view bytes, std::size_t& written) {
  return write_all(interruption_, file_, bytes, written, time_limit_);
}

void FilePrinter::close_file() {
  ::close(file_);
}

std::string FilePrinter::path_words() const {
  return path_;
}

std::string FilePrinter::words_of(long error) const {
  return std::strerror(static_cast<int>(error));
}

uint8_t FilePrinter::status_of(long error) {
  return status_of_write_error(static_cast<int>(error));
}

}  // namespace printers
