#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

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

// A path in /dev names a device: one that is not there is unavailable, and
// is not made a file of.
long FilePrinter::open_file() const {
  const int create = path_.starts_with("/dev/") ? 0 : O_CREAT;
  file_ =
      ::open(path_.c_str(), O_WRONLY | O_APPEND | create | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  return file_ >= 0 ? 0 : errno;
}

bool FilePrinter::awaits_reader(long open_error) const {
  char events[4096];
  while (reader_watch_ >= 0 && ::read(reader_watch_, events, sizeof events) > 0) {
  }
  struct stat info;
  return open_error == ENXIO && stat(path_.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Where there is inotify, a reader's open of the FIFO wakes the wait; its
// events are read away at each attempt to open.
std::vector<Waker> FilePrinter::watch_for_reader() {
#ifdef IN_OPEN
  reader_watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (reader_watch_ >= 0 && inotify_add_watch(reader_watch_, path_.c_str(), IN_OPEN) >= 0)
    return {{reader_watch_, POLLIN}};
  stop_watching_for_reader();
#endif
  return {};
}

void FilePrinter::stop_watching_for_reader() {
  if (reader_watch_ >= 0) ::close(std::exchange(reader_watch_, -1));
}

bool FilePrinter::is_regular_file() const {
  struct stat info;
  return fstat(file_, &info) == 0 && S_ISREG(info.st_mode);
}

FilePrinter::LockTry FilePrinter::try_lock() {
#ifdef F_OFD_SETLK
  struct flock place {};
  place.l_type = F_WRLCK;
  place.l_whence = SEEK_SET;
  place.l_start = static_cast<off_t>(kLockedByte);
  place.l_len = 1;
  if (fcntl(file_, F_OFD_SETLK, &place) == 0) return LockTry::kTaken;
  return errno == EAGAIN || errno == EACCES || errno == EINTR ? LockTry::kBusy : LockTry::kNone;
#else
  if (flock(file_, LOCK_EX | LOCK_NB) == 0) return LockTry::kTaken;
  return errno == EWOULDBLOCK || errno == EINTR ? LockTry::kBusy : LockTry::kNone;
#endif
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

bool FilePrinter::is_fifo() const {
  struct stat info;
  return fstat(file_, &info) == 0 && S_ISFIFO(info.st_mode);
}

bool FilePrinter::reader_gone(long error) {
  return error == EPIPE;
}

bool FilePrinter::fifo_reader_gone() const {
  pollfd fifo{file_, POLLOUT, 0};
  return poll(&fifo, 1, 0) > 0 && (fifo.revents & POLLERR);
}

// What a pipe holds unread is kept while it has a writer.
std::size_t FilePrinter::pipe_unread() const {
  int unread = 0;
  return ioctl(file_, FIONREAD, &unread) == 0 ? static_cast<std::size_t>(unread) : 0;
}

WriteOutcome FilePrinter::write(uint8_t byte, PrinterClock::time_point deadline) {
  return write_byte(interruption_, file_, byte, deadline);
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
