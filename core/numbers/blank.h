#pragma once
// The blanks of a typed answer: the field rules of the line input and the
// number reader skip the same three characters.

namespace core {

constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace core
