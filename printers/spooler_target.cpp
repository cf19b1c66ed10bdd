/*
 * Decides whether a target means a Windows printer, and what to say of a file name that may have
 * been meant for one. It works on text alone: the caller passes in the default printer and the
 * test for installed ones. Both decisions use dos_device(), which reduces a path to the device it
 * names.
 */
#include "printers/spooler_target.h"

#include <cctype>

namespace printers::windows {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// COM and LPT take the digits 1 to 9, and the superscripts 1, 2 and 3.
bool is_port_number(std::string_view digit) {
  return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\u00B9" ||
         digit == "\u00B2" || digit == "\u00B3";
}

}  // namespace

std::optional<std::string> dos_device(std::string_view path) {
  // "\\.\COM10" gives "COM10". The bare prefix has nothing after it and falls to the next test,
  // which returns nothing.
  if (path.size() > 4 && is_separator(path[0]) && is_separator(path[1]) && path[2] == '.' &&
      is_separator(path[3]))
    return upper(path.substr(4));
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) return std::nullopt;
  std::string_view name = path;
  if (const std::size_t folder = name.find_last_of("\\/"); folder != std::string_view::npos)
    name.remove_prefix(folder + 1);
  else if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.remove_prefix(2);  // C:NUL
  // "C:\temp\lpt1 .txt" has become "lpt1 .txt" by now; this leaves "lpt1 ", and trimming the
  // spaces gives "lpt1".
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const std::string word = upper(name);
  if (word == "CON" || word == "PRN" || word == "AUX" || word == "NUL") return word;
  if ((word.starts_with("COM") || word.starts_with("LPT")) &&
      is_port_number(std::string_view(word).substr(3)))
    return word;
  return std::nullopt;
}

std::optional<std::string> windows_printer(const PrinterTarget& target,
                                           const std::function<bool(std::string_view)>& is_printer,
                                           const std::optional<std::string>& default_printer) {
  // A target marked named_at_end stays a file even when a printer has its name.
  if (target.kind != PrinterTarget::Kind::kFile || target.named_at_end) return std::nullopt;
  if (dos_device(target.name) == kDefaultPrinterWord) return default_printer.value_or("");
  // The default printer matches by name alone, without asking is_printer; an absent default equals
  // no name.
  if (target.name == default_printer || is_printer(target.name)) return target.name;
  return std::nullopt;
}

std::string file_named_at_end(const PrinterTarget& target) {
  if (target.named_at_end) return target.name;
  if (dos_device(target.name)) return {};
  // "report.txt" passes without a word, while "Laser" gets the note below.
  if (target.name.find_first_of(".\\/:") != std::string::npos) return {};
  return target.name + ", a file: no printer of that name is installed";
}

}  // namespace printers::windows
