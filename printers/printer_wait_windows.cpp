#include <windows.h>

#include "os/ctrl_events.h"
#include "printers/printer_wait.h"

namespace printers {

void rest_a_moment() {
  WaitForSingleObject(os::windows::wake_event(), 5);
}

}  // namespace printers
