#pragma once
// Runs the real rlcalc binary with the given arguments and stdin bytes, and
// collects its stdout, stderr and exit status.

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal
};

// Once stdout shows `text` and all that is due on stdin, replies to that text
// included, has been written, the program gets `signal` (after a moment to
// read it); stdin stays open until then.
struct SignalAfter {
  std::string text;
  int signal;
};

// Once stdout shows `text`, `input` follows on stdin; stdin stays open until
// the last reply is sent.
struct Reply {
  std::string text;
  std::string input;
};

struct Launch {
  std::string shell_setup = {};  // shell commands run before the program, in its shell
  std::optional<SignalAfter> signal_after = std::nullopt;
  std::vector<Reply> replies = {};
};

Outcome run_program(const std::vector<std::string>& args, const std::string& input,
                    const Launch& launch = {});

std::string read_file(const std::string& path);
std::string fixture(const std::string& name);  // tests/e2e/fixtures/<name>

}  // namespace e2e
