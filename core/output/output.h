#pragma once
// The two output channels, screen and printer, and the print statements made
// on them: text and number items, tabs and line ends, each channel keeping its
// own column.

#include <string_view>

#include "arith/single.h"
#include "core/device/devices.h"
#include "core/device/interruption.h"
#include "core/screen/screen.h"

namespace core {

// What follows a print item: nothing, or a line end.
enum class AfterPrint { kStay, kLineEnd };

class Output {
 public:
  static constexpr int kPrinterWidth = 80;

  Output(Screen& screen, Printer& printer, Interruption& interruption);

  // Turning from the printer back to the screen hands the printer what it
  // has collected: its failure raises its error as a failing byte would.
  void select_screen();
  void select_printer();

  // Print items on the current channel, with the fit rule.
  void print(std::string_view text, AfterPrint after = AfterPrint::kStay);
  void print(arith::Single number, AfterPrint after = AfterPrint::kStay);
  void tab(arith::Single n);
  void line_end();

  // On the screen, whatever the current channel; the printer is not handed
  // what it collected, so that an error's report can follow a failure.
  void screen_line_end();
  void screen_char(uint8_t code);
  void clear_screen();
  void set_colours(int f, int b, int d);
  // The program is about to wait for a key: the printer's job ends, and a
  // failure found only now raises its error as a failing byte would.
  void end_print_job();
  // Bytes went to the printer since its job last ended.
  bool print_job_under_way() const { return print_job_under_way_; }

  Screen& screen() { return screen_; }
  int printer_column() const { return printer_column_; }

 private:
  enum class Channel { kScreen, kPrinter };

  int width() const;
  int column() const;
  void break_line();
  void put(uint8_t code);
  void printer_put(uint8_t code);
  void printer_send(uint8_t code);
  void raise_for_status(uint8_t status);
  void check_printer() const;

  Screen& screen_;
  Printer& printer_;
  Interruption& interruption_;
  Channel channel_ = Channel::kScreen;
  int printer_column_ = 0;
  bool print_job_under_way_ = false;
};

}  // namespace core
