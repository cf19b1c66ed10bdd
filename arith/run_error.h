#pragma once
// Run-time errors: a small code with a fixed message. Raising one throws
// RunError; whoever holds the current route catches it (the line input while
// an answer is converted, the frame's error report otherwise).

#include <exception>
#include <string_view>

namespace arith {

enum ErrorCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kDeviceUnavailable = 68,
};

// The message shown for a code; "Unprintable error" for a code not in the table.
std::string_view error_message(int code);

class RunError : public std::exception {
 public:
  explicit RunError(int code) : code_(code) {}
  int code() const { return code_; }
  const char* what() const noexcept override;

 private:
  int code_;
};

[[noreturn]] void raise_error(int code);

}  // namespace arith
