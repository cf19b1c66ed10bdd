#include <windows.h>

#include <algorithm>
#include <utility>

#include "printers/command_printer.h"
#include "printers/windows_io.h"

// The command runs in a job object of its own, so that the whole of what it
// started can be ended when it overstays, and in a process group of its own,
// so that a Ctrl-C meant for the dialogue passes it by. Its output goes to
// NUL.

namespace printers {
namespace {

// A report is a few kilobytes: a pipe this large takes it whole while the
// command starts.
constexpr DWORD kPipeSize = 1 << 16;

HANDLE inheritable_file(const wchar_t* path, DWORD access, DWORD disposition, DWORD flags) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     disposition, flags, nullptr);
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
  void* errors_end = nullptr;
  void* nul = nullptr;
  const auto failed = [&](DWORD error) -> std::optional<std::string> {
    for (void** handle : {&read_end, &errors_end, &nul, &input_, &unread_, &errors_, &job_})
      close_handle(*handle);
    return windows::system_message(error);
  };
  if (!CreatePipe(&read_end, &input_, &inherit, kPipeSize)) return failed(GetLastError());
  SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
  if (!CreatePipe(&errors_, &errors_end, &inherit, 0)) return failed(GetLastError());
  SetHandleInformation(errors_, HANDLE_FLAG_INHERIT, 0);
  if (!DuplicateHandle(GetCurrentProcess(), read_end, GetCurrentProcess(), &unread_, 0, FALSE,
                       DUPLICATE_SAME_ACCESS))
    return failed(GetLastError());
  nul = inheritable_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING, 0);
  if (nul == INVALID_HANDLE_VALUE) nul = nullptr;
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
  startup.hStdError = errors_end;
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
  close_handle(errors_end);
  close_handle(nul);
  process_ = process.hProcess;
  return std::nullopt;
}

// A byte is written only when the pipe has room for it, so that a command
// that stops reading cannot block the program.
WriteOutcome CommandPrinter::write(std::string_view bytes, std::size_t& written) {
  written = 0;
  while (written < bytes.size()) {
    bool ended = false;
    DWORD room = 0;
    const WaitEnd waited = wait_until(
        interruption_,
        [&] {
          if (const DWORD unread = unread_in(unread_); unread < kPipeSize) {
            room = kPipeSize - unread;
            return true;
          }
          ended = command_done();
          return ended;
        },
        PrinterClock::now() + time_limit_, wakers(), kStopLookStep);
    if (waited == WaitEnd::kTimedOut) return {WriteOutcome::End::kTimedOut};
    if (waited == WaitEnd::kCutShort) return {WriteOutcome::End::kCutShort};
    if (ended) return {WriteOutcome::End::kGivenUp};
    const DWORD size = std::min<DWORD>(room, static_cast<DWORD>(bytes.size() - written));
    DWORD count = 0;
    if (!WriteFile(input_, bytes.data() + written, size, &count, nullptr))
      return {WriteOutcome::End::kFailed, static_cast<long>(GetLastError())};
    written += count;
  }
  return {};
}

bool CommandPrinter::command_done() {
  char bytes[4096];
  for (DWORD waiting = 0, count = 0;
       PeekNamedPipe(errors_, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
       ReadFile(errors_, bytes, std::min<DWORD>(waiting, sizeof bytes), &count, nullptr) &&
       count > 0;)
    keep_error_output(bytes, count);
  return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

std::vector<Waker> CommandPrinter::wakers() const {
  return {{process_}};
}

// Windows stops no command for its console.
TerminalStop CommandPrinter::stopped_for_terminal() const {
  return TerminalStop::kNone;
}

void CommandPrinter::close_input() {
  close_handle(input_);
}

void CommandPrinter::end_the_rest() {
  if (job_ != nullptr) TerminateJobObject(job_, 1);
  if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
}

CommandJob CommandPrinter::how_it_ended() {
  WaitForSingleObject(process_, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  CommandJob job;
  job.exit_status = static_cast<int>(code);
  job.left_unread = unread_in(unread_) > 0;
  command_done();  // takes in the rest of its error output
  return job;
}

// What is left of a job (after one that went well) stays when its job
// object is closed.
void CommandPrinter::let_go() {
  if (job_ != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  for (void** handle : {&process_, &unread_, &job_, &errors_}) close_handle(*handle);
}

std::string CommandPrinter::words_of(long error) {
  return windows::system_message(static_cast<DWORD>(error));
}

}  // namespace printers
