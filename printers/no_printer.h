#pragma once
// The printer of the target "none": there is none, so the first report
// raises Device Unavailable.

#include "core/device/devices.h"

namespace printers {

class NoPrinter : public core::Printer {
 public:
  bool available() const override { return false; }
  uint8_t send(uint8_t) override { return core::kPrinterIoError; }
};

}  // namespace printers
