#include "printers/windows_printers.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device/interruption.h"
#include "core/device/no_printer.h"
#include "os/ctrl_events.h"
#include "printers/command_job.h"
#include "printers/print_target.h"

namespace printers::windows {
namespace {

constexpr DWORD kKeptErrorOutput = 4096;
// A report is a few kilobytes: a pipe this large takes it whole while the
// command starts.
constexpr DWORD kPipeSize = 1 << 16;

std::wstring wide(std::string_view text) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string utf8(std::wstring_view text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = text != nullptr ? utf8(text) : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

uint8_t status_of_write_error(DWORD error) {
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL)
    return core::kPrinterOutOfPaper | core::kPrinterIoError;
  return core::kPrinterIoError;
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

// A file, appended to: each report is a job of its own, for which the file
// that has the name then is opened (created when it is gone) and locked, so
// that programs appending to one file at once keep their reports whole. The
// lock is on a byte far past any end a file reaches: it keeps out only those
// who take it too, and a reader or another writer is not held up. The
// reports' lines already end in CR LF.
class FilePrinter : public core::Printer {
 public:
  FilePrinter(core::Interruption& interruption, std::string path,
              std::chrono::milliseconds time_limit, std::string named_at_end)
      : interruption_(interruption),
        path_(std::move(path)),
        time_limit_(time_limit),
        named_at_end_(std::move(named_at_end)) {}
  ~FilePrinter() override { close(); }
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  bool available() const override {
    if (!available_) {
      file_ = open_path();
      available_ = file_ != INVALID_HANDLE_VALUE;
      if (!*available_) open_error_ = cannot_open(GetLastError());
    }
    return *available_;
  }
  uint8_t send(uint8_t byte) override {
    if (!in_job_) {
      if (const uint8_t status = begin_job()) return status;
    }
    DWORD written = 0;
    if (WriteFile(file_, &byte, 1, &written, nullptr) && written == 1) {
      wrote_ = true;
      return 0;
    }
    const DWORD error = GetLastError();
    return failed(status_of_write_error(error),
                  "rlcalc: cannot write to " + path_ + ": " + system_message(error));
  }
  uint8_t end_job() override {
    if (file_ != INVALID_HANDLE_VALUE) {
      if (in_job_) UnlockFileEx(file_, 0, 1, 0, &lock_place());
      CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
    }
    in_job_ = false;
    return 0;
  }
  std::string close() override {
    end_job();
    std::vector<std::string> lines;
    if (!open_error_.empty()) lines.push_back(std::exchange(open_error_, {}));
    if (!failure_.empty()) lines.push_back(std::exchange(failure_, {}));
    if (!named_at_end_.empty() && std::exchange(wrote_, false))
      lines.push_back("rlcalc: the report went to " + named_at_end_);
    return joined(lines);
  }

 private:
  static OVERLAPPED& lock_place() {
    static OVERLAPPED place{};
    place.Offset = 0xFFFFFFFE;
    place.OffsetHigh = 0x7FFFFFFF;
    return place;
  }

  HANDLE open_path() const {
    return CreateFileW(wide(path_).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  std::string cannot_open(DWORD error) const {
    return "rlcalc: cannot open " + path_ + ": " + system_message(error);
  }
  uint8_t failed(uint8_t status, std::string reason) {
    if (failure_.empty()) failure_ = std::move(reason);
    return status;
  }
  // Whether the open file is still the one that has the name.
  bool has_the_name() const {
    const HANDLE named =
        CreateFileW(wide(path_).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    const std::optional<FileIdentity> held = identity_of(file_);
    const bool same = held && held == identity_of(named);
    CloseHandle(named);
    return same;
  }

  uint8_t begin_job();

  core::Interruption& interruption_;
  std::string path_;
  std::chrono::milliseconds time_limit_;
  std::string named_at_end_;
  mutable std::optional<bool> available_;
  mutable HANDLE file_ = INVALID_HANDLE_VALUE;
  mutable std::string open_error_;
  bool in_job_ = false;
  bool wrote_ = false;
  std::string failure_;
};

// A command run by cmd.exe for each report: it starts at the report's first
// byte, reads it on its standard input, and its input is closed at
// end_job(). Its output goes to NUL; its error output is kept for the
// message of a failed job. It runs in a job object of its own, so that the
// whole of what it started can be ended when it overstays, and in a process
// group of its own, so that a Ctrl-C meant for the dialogue passes it by.
// The printer keeps a read end of the pipe itself: a write never fails
// because the command has gone, and what the command left unread is seen in
// the pipe at the job's end.
class CommandPrinter : public core::Printer {
 public:
  CommandPrinter(core::Interruption& interruption, std::string command,
                 std::chrono::milliseconds time_limit)
      : interruption_(interruption), command_(std::move(command)), time_limit_(time_limit) {}
  ~CommandPrinter() override { close(); }
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  bool available() const override { return true; }
  uint8_t send(uint8_t byte) override;
  uint8_t end_job() override;
  std::string close() override {
    end_job();
    return joined(std::exchange(failures_, {}));
  }

 private:
  void start();
  bool command_ended() const { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
  DWORD unread() const;
  std::string error_output() const;
  uint8_t finish(CommandJobEnd end, DWORD write_error = 0);

  core::Interruption& interruption_;
  std::string command_;
  std::chrono::milliseconds time_limit_;
  bool running_ = false;
  bool startable_ = true;
  HANDLE input_ = nullptr;
  HANDLE unread_ = nullptr;
  HANDLE errors_ = INVALID_HANDLE_VALUE;
  HANDLE process_ = nullptr;
  HANDLE job_ = nullptr;
  std::vector<std::string> failures_;
};

HANDLE inheritable_file(const wchar_t* path, DWORD access, DWORD disposition, DWORD flags) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, flags, nullptr);
}

HANDLE temporary_file() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"rlc", 0, path) == 0)
    return INVALID_HANDLE_VALUE;
  return inheritable_file(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
}

std::wstring command_interpreter() {
  const DWORD size = GetEnvironmentVariableW(L"ComSpec", nullptr, 0);
  if (size == 0) return L"cmd.exe";
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"ComSpec", path.data(), size));
  return path;
}

void CommandPrinter::start() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE nul = INVALID_HANDLE_VALUE;
  const auto failed = [&](DWORD error) {
    failures_.push_back("rlcalc: printer command '" + command_ +
                        "' could not be started: " + system_message(error));
    startable_ = false;
    for (HANDLE* handle : {&read_end, &input_, &unread_})
      if (*handle != nullptr) CloseHandle(std::exchange(*handle, nullptr));
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (errors_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(errors_, INVALID_HANDLE_VALUE));
    if (job_ != nullptr) CloseHandle(std::exchange(job_, nullptr));
  };
  if (!CreatePipe(&read_end, &input_, &inherit, kPipeSize)) return failed(GetLastError());
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  if (!DuplicateHandle(GetCurrentProcess(), read_end, GetCurrentProcess(), &unread_, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return failed(GetLastError());
  nul = inheritable_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING, 0);
  errors_ = temporary_file();
  job_ = CreateJobObjectW(nullptr, nullptr);
  if (job_ != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read_end;
  startup.hStdOutput = nul;
  startup.hStdError = errors_ != INVALID_HANDLE_VALUE ? errors_ : nul;
  const std::wstring interpreter = command_interpreter();
  std::wstring line = L"\"" + interpreter + L"\" /d /s /c \"" + wide(command_) + L"\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                      &process))
    return failed(GetLastError());
  if (job_ != nullptr) AssignProcessToJobObject(job_, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  CloseHandle(read_end);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  process_ = process.hProcess;
  running_ = true;
}

std::string CommandPrinter::error_output() const {
  if (errors_ == INVALID_HANDLE_VALUE) return {};
  std::string text(kKeptErrorOutput, '\0');
  DWORD count = 0;
  SetFilePointer(errors_, 0, nullptr, FILE_BEGIN);
  ReadFile(errors_, text.data(), kKeptErrorOutput, &count, nullptr);
  text.resize(count);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Waits a few milliseconds for the printer, or for what ends the wait
// early: true when a break or a request to end the program came.
// `process`, when given, ends the wait too.
bool wait_cut_short(core::Interruption& interruption, HANDLE process, DWORD milliseconds) {
  if (interruption.wait_cut_short()) return true;
  const HANDLE waits[] = {os::windows::wake_event(), process};
  WaitForMultipleObjects(process != nullptr ? 2 : 1, waits, FALSE, milliseconds);
  return interruption.wait_cut_short();
}

constexpr DWORD kWaitStep = 5;

ULONGLONG deadline_after(std::chrono::milliseconds time_limit) {
  return GetTickCount64() + static_cast<ULONGLONG>(time_limit.count());
}

// A file system without locks takes the report unlocked. A device (NUL,
// COM1) takes it as it comes.
uint8_t FilePrinter::begin_job() {
  const ULONGLONG deadline = deadline_after(time_limit_);
  for (;;) {
    if (file_ == INVALID_HANDLE_VALUE) file_ = open_path();
    if (file_ == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      return failed(status_of_write_error(error), cannot_open(error));
    }
    if (GetFileType(file_) != FILE_TYPE_DISK) break;
    for (;;) {
      if (LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &lock_place()))
        break;
      if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
        in_job_ = true;
        return 0;
      }
      if (wait_cut_short(interruption_, nullptr, kWaitStep)) {
        end_job();
        return core::kPrinterTimeout;
      }
      if (GetTickCount64() >= deadline) {
        end_job();
        return failed(core::kPrinterTimeout,
                      "rlcalc: " + path_ + " stayed locked by another program");
      }
    }
    in_job_ = true;
    // Renamed or removed while the lock was waited for: the name's file, or
    // a new one, takes the report.
    if (has_the_name()) break;
    end_job();
  }
  in_job_ = true;
  return 0;
}

// A byte is written only when the pipe has room for it, so that a command
// that stops reading cannot block the program: the wait for room is bounded
// by the time limit and ended by a break, or by the command's end.
uint8_t CommandPrinter::send(uint8_t byte) {
  if (!running_ && startable_) start();
  if (!running_) return core::kPrinterIoError;
  const ULONGLONG deadline = deadline_after(time_limit_);
  while (unread() >= kPipeSize) {
    if (command_ended()) return finish(CommandJobEnd::kFinished);
    if (GetTickCount64() >= deadline) return finish(CommandJobEnd::kNotReading);
    if (wait_cut_short(interruption_, process_, kWaitStep)) return finish(CommandJobEnd::kCutShort);
  }
  DWORD written = 0;
  if (WriteFile(input_, &byte, 1, &written, nullptr) && written == 1) return 0;
  return finish(CommandJobEnd::kWriteFailed, GetLastError());
}

DWORD CommandPrinter::unread() const {
  DWORD available = 0;
  if (!PeekNamedPipe(unread_, nullptr, 0, nullptr, &available, nullptr)) return 0;
  return available;
}

// Closes the job's input and waits for the command, at most the time limit;
// one still running then is ended with all it started. A break or a request
// to end the program ends the wait at once.
uint8_t CommandPrinter::end_job() {
  if (!running_) return 0;
  CloseHandle(std::exchange(input_, nullptr));
  const ULONGLONG deadline = deadline_after(time_limit_);
  while (!command_ended()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return finish(CommandJobEnd::kTimedOut);
    if (wait_cut_short(interruption_, process_,
                       static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20))))
      return finish(CommandJobEnd::kCutShort);
  }
  return finish(CommandJobEnd::kFinished);
}

uint8_t CommandPrinter::finish(CommandJobEnd end, DWORD write_error) {
  running_ = false;
  if (input_ != nullptr) CloseHandle(std::exchange(input_, nullptr));
  // Nothing of a finished job may linger: whatever is left of it goes.
  if (job_ != nullptr) TerminateJobObject(job_, 1);
  if (!command_ended()) TerminateProcess(process_, 1);
  WaitForSingleObject(process_, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  const bool left_unread = unread() > 0;

  CommandJob job;
  job.end = end;
  if (end == CommandJobEnd::kWriteFailed) job.write_error = system_message(write_error);
  job.exit_status = static_cast<int>(code);
  job.left_unread = left_unread;
  job.error_output = error_output();
  job.termination_signal = interruption_.pending_termination();
  CommandJobOutcome outcome = command_job_outcome(command_, job);
  for (HANDLE* handle : {&process_, &unread_, &job_})
    if (*handle != nullptr) CloseHandle(std::exchange(*handle, nullptr));
  if (errors_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(errors_, INVALID_HANDLE_VALUE));
  if (!outcome.failure.empty()) failures_.push_back(std::move(outcome.failure));
  return outcome.status;
}

// The print spooler's functions, from winspool.drv when a report is first
// sent to a printer: loaded at start-up, it would bring the window system's
// libraries with it, and a console program that has them gets no word of a
// logoff or a shutdown.
struct Spooler {
  decltype(&OpenPrinterW) open;
  decltype(&StartDocPrinterW) start_document;
  decltype(&StartPagePrinter) start_page;
  decltype(&WritePrinter) write;
  decltype(&EndPagePrinter) end_page;
  decltype(&EndDocPrinter) end_document;
  decltype(&ClosePrinter) close;

  static const Spooler* get() {
    static const std::optional<Spooler> spooler = load();
    return spooler ? &*spooler : nullptr;
  }

 private:
  static std::optional<Spooler> load() {
    const HMODULE library = LoadLibraryW(L"winspool.drv");
    if (library == nullptr) return std::nullopt;
    const auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          reinterpret_cast<void*>(GetProcAddress(library, name)));
      return function != nullptr;
    };
    Spooler s{};
    if (find(s.open, "OpenPrinterW") && find(s.start_document, "StartDocPrinterW") &&
        find(s.start_page, "StartPagePrinter") && find(s.write, "WritePrinter") &&
        find(s.end_page, "EndPagePrinter") && find(s.end_document, "EndDocPrinter") &&
        find(s.close, "ClosePrinter"))
      return s;
    return std::nullopt;
  }
};

// A Windows printer: each report, collected whole, goes to the spooler as a
// raw job of its own, the printer's own text as the report makes it.
class SpoolerPrinter : public core::Printer {
 public:
  explicit SpoolerPrinter(std::string name) : name_(std::move(name)) {}
  ~SpoolerPrinter() override { close(); }
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  // A printer without a name is the default one where there is none.
  bool available() const override {
    asked_ = true;
    return !name_.empty();
  }
  uint8_t send(uint8_t byte) override {
    job_.push_back(static_cast<char>(byte));
    return 0;
  }
  uint8_t end_job() override {
    if (job_.empty()) return 0;
    const std::string job = std::exchange(job_, {});
    if (const std::string failure = print(job); !failure.empty()) {
      failures_.push_back("rlcalc: printer '" + name_ + "': " + failure);
      return core::kPrinterIoError;
    }
    return 0;
  }
  std::string close() override {
    end_job();
    if (name_.empty() && std::exchange(asked_, false))
      failures_.push_back("rlcalc: printer " + std::string(kDefaultPrinterWord) +
                          ": there is no default printer");
    return joined(std::exchange(failures_, {}));
  }

 private:
  std::string print(const std::string& job) const {
    const Spooler* spooler = Spooler::get();
    if (spooler == nullptr) return "the print spooler cannot be reached";
    std::wstring name = wide(name_);
    HANDLE printer = nullptr;
    if (!spooler->open(name.data(), &printer, nullptr)) return system_message(GetLastError());
    wchar_t document[] = L"rlcalc report";
    wchar_t raw[] = L"RAW";
    DOC_INFO_1W info{document, nullptr, raw};
    std::string failure;
    DWORD written = 0;
    if (spooler->start_document(printer, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
      failure = system_message(GetLastError());
    } else {
      if (!spooler->start_page(printer) ||
          !spooler->write(printer, const_cast<char*>(job.data()), static_cast<DWORD>(job.size()),
                          &written) ||
          written != job.size() || !spooler->end_page(printer))
        failure = system_message(GetLastError());
      if (!spooler->end_document(printer) && failure.empty())
        failure = system_message(GetLastError());
    }
    spooler->close(printer);
    return failure;
  }

  std::string name_;
  mutable bool asked_ = false;
  std::string job_;
  std::vector<std::string> failures_;
};

// The printers of this user, by the names the registry lists them under.
const wchar_t kPrinterKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices";
const wchar_t kWindowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

bool is_installed_printer(std::string_view name) {
  return RegGetValueW(HKEY_CURRENT_USER, kPrinterKey, wide(name).c_str(), RRF_RT_REG_SZ, nullptr,
                      nullptr, nullptr) == ERROR_SUCCESS;
}

// The default printer as the registry holds it: "NAME,winspool,PORT".
std::optional<std::string> default_printer() {
  wchar_t device[1024];
  DWORD size = sizeof device;
  if (RegGetValueW(HKEY_CURRENT_USER, kWindowsKey, L"Device", RRF_RT_REG_SZ, nullptr, device,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::wstring_view value(device);
  value = value.substr(0, value.find(L','));
  if (value.empty()) return std::nullopt;
  return utf8(value);
}

}  // namespace

PrinterTarget program_printer_target(std::optional<std::string_view> option) {
  const char* environment = std::getenv("RLCALC_PRINTER");
  const std::optional<std::string> default_name = default_printer();
  return choose_printer_target(
      option, environment ? std::optional<std::string_view>(environment) : std::nullopt,
      [&]() -> std::optional<PrinterTarget> {
        if (!default_name) return std::nullopt;
        return PrinterTarget{PrinterTarget::Kind::kFile, *default_name};
      });
}

std::unique_ptr<core::Printer> make_printer(const PrinterTarget& target,
                                            core::Interruption& interruption,
                                            std::chrono::milliseconds time_limit) {
  if (const std::optional<std::string> name =
          windows_printer(target, is_installed_printer, default_printer()))
    return std::make_unique<SpoolerPrinter>(*name);
  switch (target.kind) {
    case PrinterTarget::Kind::kNone:
      return std::make_unique<core::NoPrinter>();
    case PrinterTarget::Kind::kCommand:
      return std::make_unique<CommandPrinter>(interruption, target.name, time_limit);
    case PrinterTarget::Kind::kFile:
      break;
  }
  return std::make_unique<FilePrinter>(interruption, target.name, time_limit,
                                       file_named_at_end(target));
}

}  // namespace printers::windows
