/*
 * Turns a numeric error code into a thrown exception and its text: the RunError carries just the
 * code, and what() looks the message up through error_message when asked.
 */
#include "arith/run_error.h"

namespace arith {

std::string_view error_message(int code) {
  switch (code) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kDivisionByZero:
      return "Division by zero";
    case kDeviceTimeout:
      return "Device Timeout";
    case kDeviceFault:
      return "Device Fault";
    case kOutOfPaper:
      return "Out of Paper";
    case kDeviceUnavailable:
      return "Device Unavailable";
    // raise_error checks no code, so an unlisted one, say 7, gets this text.
    default:
      return "Unprintable error";
  }
}

// Every message is a literal, so its data is zero-terminated.
const char* RunError::what() const noexcept {
  return error_message(code_).data();
}

void raise_error(int code) {
  throw RunError(code);
}

}  // namespace arith
