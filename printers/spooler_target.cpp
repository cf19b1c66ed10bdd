#include "printers/spooler_target.h"

#include <algorithm>
#include <cctype>

namespace printers::windows {
namespace {

bool same_word(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool is_dos_device(std::string_view name) {
  if (name.ends_with(':')) name.remove_suffix(1);
  for (const std::string_view device : {"CON", "AUX", "NUL"})
    if (same_word(name, device)) return true;
  if (name.size() != 4 || name[3] < '1' || name[3] > '9') return false;
  return same_word(name.substr(0, 3), "COM") || same_word(name.substr(0, 3), "LPT");
}

std::optional<std::string> windows_printer(const PrinterTarget& target,
                                           const std::function<bool(std::string_view)>& is_printer,
                                           const std::optional<std::string>& default_printer) {
  if (target.kind != PrinterTarget::Kind::kFile || target.named_at_end) return std::nullopt;
  if (same_word(target.name, kDefaultPrinterWord)) return default_printer.value_or("");
  if (target.name == default_printer || is_printer(target.name)) return target.name;
  return std::nullopt;
}

std::string file_named_at_end(const PrinterTarget& target) {
  if (target.named_at_end) return target.name;
  if (is_dos_device(target.name) || target.name.find_first_of(".\\/:") != std::string::npos)
    return {};
  return target.name + ", a file: no printer of that name is installed";
}

}  // namespace printers::windows
