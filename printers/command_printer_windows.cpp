#include <windows.h>

#include <utility>

#include "printers/command_printer.h"
#include "printers/windows_io.h"

// The command runs in a job object of its own, so that the whole of what it
// started can be ended when it overstays, and in a process group of its own,
// so that a Ctrl-C meant for the dialogue passes it by. Its output goes to
// NUL.

namespace printers {
namespace {

constexpr DWORD kKeptErrorOutput = 4096;
// A report is a few kilobytes: a pipe this large takes it whole while the
// command starts.
constexpr DWORD kPipeSize = 1 << 16;

HANDLE inheritable_file(const wchar_t* path, DWORD access, DWORD disposition, DWORD flags) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, flags, nullptr);
}

// A file that goes when it is closed; nullptr when there can be none.
HANDLE temporary_file() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"rlc", 0, path) == 0)
    return nullptr;
  const HANDLE file = inheritable_file(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
  return file != INVALID_HANDLE_VALUE ? file : nullptr;
}

std::wstring command_interpreter() {
  const DWORD size = GetEnvironmentVariableW(L"ComSpec", nullptr, 0);
  if (size == 0) return L"cmd.exe";
  std::wstring path(size, L'\0');
  path.resize(GetEnvironmentVariableW(L"ComSpec", path.data(), size));
  return path;
}

// The bytes in the pipe that the command has not read.
DWORD unread_in(HANDLE pipe) {
  DWORD available = 0;
  if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return 0;
  return available;
}

void close_handle(void*& handle) {
  if (handle != nullptr) CloseHandle(std::exchange(handle, nullptr));
}

}  // namespace

std::optional<std::string> CommandPrinter::start() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  void* read_end = nullptr;
  void* nul = nullptr;
  const auto failed = [&](DWORD error) -> std::optional<std::string> {
    for (void** handle : {&read_end, &nul, &input_, &unread_, &errors_, &job_})
      close_handle(*handle);
    return windows::system_message(error);
  };
  if (!CreatePipe(&read_end, &input_, &inherit, kPipeSize)) return failed(GetLastError());
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  if (!DuplicateHandle(GetCurrentProcess(), read_end, GetCurrentProcess(), &unread_, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return failed(GetLastError());
  nul = inheritable_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING, 0);
  if (nul == INVALID_HANDLE_VALUE) nul = nullptr;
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
  startup.hStdOutput = nul != nullptr ? nul : INVALID_HANDLE_VALUE;
  startup.hStdError = errors_ != nullptr ? errors_ : startup.hStdOutput;
  const std::wstring interpreter = shell_.empty() ? command_interpreter() : windows::wide(shell_);
  std::wstring line = L"\"" + interpreter + L"\" /d /s /c \"" + windows::wide(command_) + L"\"";
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED, nullptr, nullptr, &startup,
                      &process))
    return failed(GetLastError());
  if (job_ != nullptr) AssignProcessToJobObject(job_, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  close_handle(read_end);
  close_handle(nul);
  process_ = process.hProcess;
  return std::nullopt;
}

// A byte is written only when the pipe has room for it, so that a command
// that stops reading cannot block the program.
WriteOutcome CommandPrinter::write(uint8_t byte, PrinterClock::time_point deadline) {
  bool ended = false;
  const WaitEnd room = wait_until(
      interruption_,
      [&] {
        if (unread_in(unread_) < kPipeSize) return true;
        ended = command_ended();
        return ended;
      },
      deadline);
  if (room == WaitEnd::kTimedOut) return {WriteOutcome::End::kTimedOut};
  if (room == WaitEnd::kCutShort) return {WriteOutcome::End::kCutShort};
  if (ended) return {WriteOutcome::End::kGivenUp};
  DWORD written = 0;
  if (WriteFile(input_, &byte, 1, &written, nullptr) && written == 1) return {};
  return {WriteOutcome::End::kFailed, static_cast<long>(GetLastError())};
}

bool CommandPrinter::command_ended() const {
  return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

void CommandPrinter::close_input() {
  close_handle(input_);
}

CommandJob CommandPrinter::reap() {
  close_input();
  // Nothing of a finished job may linger: whatever is left of it goes.
  if (job_ != nullptr) TerminateJobObject(job_, 1);
  if (!command_ended()) TerminateProcess(process_, 1);
  WaitForSingleObject(process_, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  CommandJob job;
  job.exit_status = static_cast<int>(code);
  job.left_unread = unread_in(unread_) > 0;
  if (errors_ != nullptr) {
    std::string text(kKeptErrorOutput, '\0');
    DWORD count = 0;
    SetFilePointer(errors_, 0, nullptr, FILE_BEGIN);
    ReadFile(errors_, text.data(), kKeptErrorOutput, &count, nullptr);
    text.resize(count);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    job.error_output = std::move(text);
  }
  for (void** handle : {&process_, &unread_, &job_, &errors_}) close_handle(*handle);
  return job;
}

std::string CommandPrinter::words_of(long error) {
  return windows::system_message(static_cast<DWORD>(error));
}

}  // namespace printers
