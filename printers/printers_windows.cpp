/*
 * Supplies what Windows adds to the choice of a printer, using the current user's registry
 * entries. The default printer's name becomes a target like a path, and system_printer() later
 * tells by the installed names whether such a target is a printer or a file.
 */
#include <windows.h>

#include "printers/printers.h"
#include "printers/spooler_printer.h"
#include "printers/spooler_target.h"
#include "printers/windows_io.h"

namespace printers {
namespace {

// The printers of this user, by the names the registry lists them under.
const wchar_t kPrinterKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Devices";
const wchar_t kWindowsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

bool is_installed_printer(std::string_view name) {
  // No buffer is passed: only whether a string value of that name exists matters.
  return RegGetValueW(HKEY_CURRENT_USER, kPrinterKey, windows::wide(name).c_str(), RRF_RT_REG_SZ,
                      nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// The default printer as the registry holds it: "NAME,winspool,PORT".
std::optional<std::string> default_printer() {
  wchar_t device[1024];
  DWORD size = sizeof device;
  if (RegGetValueW(HKEY_CURRENT_USER, kWindowsKey, L"Device", RRF_RT_REG_SZ, nullptr, device,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::wstring_view value(device);
  // Without a comma, find() gives npos and the whole value is kept.
  value = value.substr(0, value.find(L','));
  if (value.empty()) return std::nullopt;
  return windows::utf8(value);
}

}  // namespace

std::optional<PrinterTarget> own_printer() {
  const std::optional<std::string> name = default_printer();
  if (!name) return std::nullopt;
  // No kind stands for a Windows printer, so the name travels as kFile until system_printer()
  // recognizes it.
  return PrinterTarget{PrinterTarget::Kind::kFile, *name};
}

std::unique_ptr<core::Printer> system_printer(const PrinterTarget& target, core::Interruption&,
                                              std::chrono::milliseconds) {
  if (const std::optional<std::string> name =
          windows::windows_printer(target, is_installed_printer, default_printer()))
    return std::make_unique<SpoolerPrinter>(*name);
  return nullptr;
}

std::string named_at_end(const PrinterTarget& target) {
  return windows::file_named_at_end(target);
}

}  // namespace printers
