#pragma once
// The title box, shown on the screen and printed at the head of every report.

#include <array>
#include <string_view>

namespace calculator {

inline constexpr std::array<std::string_view, 10> kTitleBox = {
    "+=============================================+",
    "|                                             |",
    "|                                             |",
    "|        AC SERIES CIRCUIT CALCULATOR         |",
    "|          KALDRENOVISTAMBERQUILLON           |",
    "|             IBM-PC VERSION 2.0              |",
    "|        RESISTOR AND INDUCTOR SIZING         |",
    "|        FOR THE ELECTRICAL TECHNICIAN        |",
    "+=============================================+",
    "              Release Version 1.2              ",
};

static_assert([] {
  for (std::string_view row : kTitleBox)
    if (row.size() != 47) return false;
  return true;
}());

}  // namespace calculator
