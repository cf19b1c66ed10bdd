#include <thread>

#include "printers/printer_wait.h"

namespace printers {

void rest_a_moment() {
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace printers
