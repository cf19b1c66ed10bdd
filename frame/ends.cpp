/*
 * Builds or writes the stderr lines that begin with the program's name.
 */
#include "frame/ends.h"

#include <cstdio>
#include <cstring>

namespace frame {

std::string message_line(std::string_view words) {
  std::string line(kProgramName);
  line += ": ";
  line += words;
  line += '\n';
  return line;
}

void say(std::string_view words) {
  // Written by length, since a view need not end in a zero.
  std::fwrite(kProgramName.data(), 1, kProgramName.size(), stderr);
  std::fputs(": ", stderr);
  std::fwrite(words.data(), 1, words.size(), stderr);
  std::fputc('\n', stderr);
}

std::string Ending::diagnostics() const {
  std::string text;
  // Only for this kind is code an errno; printer faults are added whatever the kind.
  if (kind == EndKind::kWriteFailure)
    text += message_line("write error: " + std::string(std::strerror(code)));
  for (const std::string& fault : printer_faults) text += message_line(fault);
  return text;
}

}  // namespace frame
