#include <windows.h>

#include <optional>
#include <utility>

#include "printers/file_printer.h"
#include "printers/spooler_target.h"
#include "printers/windows_io.h"

// The lock is on the far byte that the terminal edition locks too: Wine
// takes it as an fcntl lock on that byte, and a share's server holds it for
// every machine. A device (NUL, COM1) takes the report as it comes. The
// reports' lines already end in CR LF.

namespace printers {
namespace {

// Where the report's lock is, in an OVERLAPPED of its own.
OVERLAPPED lock_place() {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(kLockedByte);
  place.OffsetHigh = static_cast<DWORD>(kLockedByte >> 32);
  return place;
}

// The identity of an open file, to tell whether the name still has it.
struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> identity_of(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

long FilePrinter::open_file() const {
  file_ = CreateFileW(windows::wide(path_).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
  return file_ != INVALID_HANDLE_VALUE ? 0 : static_cast<long>(GetLastError());
}

bool FilePrinter::is_regular_file() const {
  return GetFileType(file_) == FILE_TYPE_DISK;
}

namespace {

// A blocking lock request, made in a thread of its own on a handle of its
// own, so that it waits in the lock's queue and its wait can still end at
// the deadline, or for a break or an end. (A request on an overlapped handle
// would do without the thread, but Wine answers one that has to wait as
// granted.) The lock is the handle's; one given up is let go of as soon as
// it comes.
class LockRequest {
 public:
  // Owns itself from here: the thread or the one who gives up frees it.
  static LockRequest* start(HANDLE file) {
    auto* request = new LockRequest(file);
    const HANDLE thread = CreateThread(nullptr, 0, &LockRequest::wait, request, 0, nullptr);
    if (thread == nullptr) {
      delete request;
      return nullptr;
    }
    CloseHandle(thread);
    return request;
  }
  HANDLE answered() const { return answered_; }
  // The handle that holds the lock once answered; nothing when the request
  // was given up first, which the thread then ends.
  HANDLE give_up() {
    if (WaitForSingleObject(answered_, 0) == WAIT_OBJECT_0) return take();
    if (InterlockedExchange(&given_up_, 1) == 0) return nullptr;  // the thread ends it
    return take();                                                // answered meanwhile
  }
  HANDLE take() {
    const HANDLE file = file_;
    delete this;
    return file;
  }

 private:
  explicit LockRequest(HANDLE file)
      : file_(file), answered_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~LockRequest() { CloseHandle(answered_); }

  static DWORD WINAPI wait(void* self) {
    auto* request = static_cast<LockRequest*>(self);
    OVERLAPPED place = lock_place();
    if (!LockFileEx(request->file_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &place)) {
      // No lock to be had (a file system without locks): the report goes unlocked.
    }
    SetEvent(request->answered_);
    if (InterlockedExchange(&request->given_up_, 1) != 0) {
      CloseHandle(request->file_);  // lets go of the lock
      delete request;
    }
    return 0;
  }

  HANDLE file_;
  HANDLE answered_;
  LONG given_up_ = 0;
};

}  // namespace

// Taken at once, the lock is the report's handle's; waited for, it is the
// request's handle's.
FilePrinter::Locked FilePrinter::lock(PrinterClock::time_point deadline) {
  OVERLAPPED place = lock_place();
  if (LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &place) ||
      (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING))
    return Locked::kTaken;  // or a file system without locks
  const HANDLE file = CreateFileW(windows::wide(path_).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LockRequest* request = file != INVALID_HANDLE_VALUE ? LockRequest::start(file) : nullptr;
  if (request == nullptr) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return Locked::kTimedOut;
  }
  const Waker answered{request->answered()};
  const WaitEnd waited = wait_until(
      interruption_, [&] { return WaitForSingleObject(request->answered(), 0) == WAIT_OBJECT_0; },
      deadline, {&answered, 1}, std::chrono::hours(1));
  if (const HANDLE locked = request->give_up()) {
    lock_ = locked;
    return Locked::kTaken;
  }
  return waited == WaitEnd::kCutShort ? Locked::kCutShort : Locked::kTimedOut;
}

bool FilePrinter::has_the_name() const {
  const HANDLE named = CreateFileW(windows::wide(path_).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  const std::optional<FileIdentity> held = identity_of(file_);
  const bool same = held && held == identity_of(named);
  CloseHandle(named);
  return same;
}

long long FilePrinter::file_size() const {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file_, &size) ? size.QuadPart : 0;
}

// The report's handle may only append: the file is cut back through a
// handle of its own, while the report's keeps the lock.
void FilePrinter::cut_back(long long size) {
  const HANDLE file = CreateFileW(windows::wide(path_).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER place{};
  place.QuadPart = size;
  if (SetFilePointerEx(file, place, nullptr, FILE_BEGIN)) SetEndOfFile(file);
  CloseHandle(file);
}

WriteOutcome FilePrinter::write(std::string_view bytes, std::size_t& written) {
  for (written = 0; written < bytes.size();) {
    DWORD count = 0;
    if (!WriteFile(file_, bytes.data() + written, static_cast<DWORD>(bytes.size() - written),
                   &count, nullptr))
      return {WriteOutcome::End::kFailed, static_cast<long>(GetLastError())};
    if (count == 0) return {WriteOutcome::End::kFailed, static_cast<long>(ERROR_HANDLE_DISK_FULL)};
    written += count;
  }
  return {};
}

void FilePrinter::close_file() {
  OVERLAPPED place = lock_place();
  if (lock_ != kNoFile) {
    UnlockFileEx(lock_, 0, 1, 0, &place);
    CloseHandle(std::exchange(lock_, kNoFile));
  } else if (in_job_) {
    UnlockFileEx(file_, 0, 1, 0, &place);
  }
  CloseHandle(file_);
}

std::string FilePrinter::path_words() const {
  return windows::dos_device(path_) ? "the device " + path_ : path_;
}

// A device that is not there is said so: Windows calls it a file not found.
std::string FilePrinter::words_of(long error) const {
  if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) &&
      windows::dos_device(path_))
    return "no such device";
  return windows::system_message(static_cast<DWORD>(error));
}

uint8_t FilePrinter::status_of(long error) {
  return windows::status_of_write_error(static_cast<DWORD>(error));
}

}  // namespace printers
