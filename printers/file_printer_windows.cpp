#include <windows.h>

#include <optional>

#include "printers/file_printer.h"
#include "printers/spooler_target.h"
#include "printers/windows_io.h"

// The lock is on the far byte that the terminal edition locks too: Wine
// takes it as an fcntl lock on that byte, and a share's server holds it for
// every machine. A device (NUL, COM1) takes the report as it comes. The
// reports' lines already end in CR LF.

namespace printers {
namespace {

OVERLAPPED& lock_place() {
  static OVERLAPPED place{};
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

// Windows has no FIFOs.
bool FilePrinter::awaits_reader(long) const {
  return false;
}

std::vector<Waker> FilePrinter::watch_for_reader() {
  return {};
}

void FilePrinter::stop_watching_for_reader() {}

bool FilePrinter::is_regular_file() const {
  return GetFileType(file_) == FILE_TYPE_DISK;
}

FilePrinter::LockTry FilePrinter::try_lock() {
  if (LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &lock_place()))
    return LockTry::kTaken;
  const DWORD error = GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockTry::kBusy
                                                                    : LockTry::kNone;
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

// Windows has no FIFOs: what is asked of one is never asked here.
bool FilePrinter::is_fifo() const {
  return false;
}

bool FilePrinter::reader_gone(long) {
  return false;
}

bool FilePrinter::fifo_reader_gone() const {
  return false;
}

std::size_t FilePrinter::pipe_unread() const {
  return 0;
}

WriteOutcome FilePrinter::write(uint8_t byte, PrinterClock::time_point) {
  DWORD written = 0;
  if (WriteFile(file_, &byte, 1, &written, nullptr) && written == 1) return {};
  return {WriteOutcome::End::kFailed, static_cast<long>(GetLastError())};
}

void FilePrinter::close_file() {
  if (in_job_) UnlockFileEx(file_, 0, 1, 0, &lock_place());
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
