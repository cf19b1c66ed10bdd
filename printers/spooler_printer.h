#pragma once
// A Windows printer: each report, collected whole, goes to the print
// spooler as a raw job of its own, the printer's own text as the report
// makes it. Windows' alone (spooler_printer_windows.cpp).

#include <string>
#include <vector>

#include "core/device/devices.h"

namespace printers {

class SpoolerPrinter : public core::Printer {
 public:
  // `name` empty: the default printer, where there is none.
  explicit SpoolerPrinter(std::string name) : name_(std::move(name)) {}
  ~SpoolerPrinter() override { close(); }
  SpoolerPrinter(const SpoolerPrinter&) = delete;
  SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

  bool available() const override;
  uint8_t send(uint8_t byte) override;
  uint8_t end_job() override;
  std::vector<std::string> close() override;

 private:
  // Hands the job to the spooler; the failure's words, to follow the
  // printer's name ("refused the job: ..."), or nothing.
  std::string print(const std::string& job) const;

  std::string name_;
  mutable bool asked_ = false;
  std::string job_;
  std::vector<std::string> failures_;
};

}  // namespace printers
