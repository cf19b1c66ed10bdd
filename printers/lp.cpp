/*
 * Finds out about the system's print spooler by two routes that share no state. One walks the
 * entries of PATH looking for an executable lp and starts no process. The other runs lpstat
 * through output_of, which collects what it prints over a pipe, reaps it, and hands the text back
 * only after an exit status of 0; the caller then searches that text for one sentence.
 */
#include "printers/lp.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "os/environment.h"
#include "printers/printers.h"

extern char** environ;

namespace printers {
namespace {

// What a command on PATH writes on its stdout, its stderr dropped, in the C
// locale so that its words are the ones looked for. Nothing when it cannot
// be started, fails, or has not ended in time (it is ended then).
std::optional<std::string> output_of(std::vector<std::string> argv,
                                     std::chrono::milliseconds time_limit) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 makes the child the leader of a new group numbered by its own pid, which is what lets
  // kill(-pid) below reach its descendants too.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);

  std::vector<std::string> environment{"LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view variable(*e);
    // The inherited LC_ALL goes with the rest, and the LANG prefix covers LANGUAGE as well, so
    // nothing competes with the entry set above.
    if (!variable.starts_with("LC_") && !variable.starts_with("LANG")) environment.emplace_back(*e);
  }
  // Pointers are taken only once the strings are all in place: a vector that grew afterwards would
  // leave them dangling.
  std::vector<char*> env_pointers, arg_pointers;
  for (std::string& v : environment) env_pointers.push_back(v.data());
  env_pointers.push_back(nullptr);
  for (std::string& a : argv) arg_pointers.push_back(a.data());
  arg_pointers.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, &attributes,
                                   arg_pointers.data(), env_pointers.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return std::nullopt;
  }
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  bool in_time = true;
  for (;;) {
    // Rounded up, so that 0.3 ms left counts as 1 and not as a deadline already reached.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      in_time = false;
      break;
    }
    pollfd input{out[0], POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    char bytes[1024];
    const ssize_t count = ::read(out[0], bytes, sizeof bytes);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) break;
    if (count > 0) text.append(bytes, static_cast<std::size_t>(count));
  }
  ::close(out[0]);
  // Ended before the waitpid, which would otherwise wait for a command that is still running.
  if (!in_time) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!in_time || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

}  // namespace

bool lp_on_path() {
  const std::string path =
      os::environment_variable("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  std::string_view dirs = path;
  for (;;) {
    const std::size_t colon = dirs.find(':');
    // An empty entry means the current directory: "/usr/bin::/bin" tries /usr/bin/lp, ./lp and
    // /bin/lp.
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/lp";
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

bool spooler_has_default_destination() {
  const std::optional<std::string> said = output_of({"lpstat", "-d"}, kPrinterTimeLimit);
  // The search relies on output_of's C locale, as a translated sentence would not match.
  return !said || said->find("no system default destination") == std::string::npos;
}

}  // namespace printers
