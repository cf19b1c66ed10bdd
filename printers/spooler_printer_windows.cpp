#include <windows.h>

#include <optional>
#include <type_traits>
#include <utility>

#include "printers/spooler_printer.h"
#include "printers/spooler_target.h"
#include "printers/windows_io.h"

namespace printers {
namespace {

// The print spooler's functions, from winspool.drv when a report is first
// sent to a printer: loaded at start-up, it would bring the window system's
// libraries with it, and a console program that has them gets no word of a
// logoff or a shutdown.
struct Spooler {
  decltype(&OpenPrinterW) open;
  decltype(&StartDocPrinterW) start_document;
  decltype(&StartPagePrinter) start_page;
  decltype(&WritePrinter) write;
  decltype(&EndPagePrinter) end_page;
  decltype(&EndDocPrinter) end_document;
  decltype(&ClosePrinter) close;

  static const Spooler* get() {
    // Loaded once for the whole process; a failed load is kept as well and not tried again.
    static const std::optional<Spooler> spooler = load();
    return spooler ? &*spooler : nullptr;
  }

 private:
  static std::optional<Spooler> load() {
    const HMODULE library = LoadLibraryW(L"winspool.drv");
    if (library == nullptr) return std::nullopt;
    const auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          reinterpret_cast<void*>(GetProcAddress(library, name)));
      return function != nullptr;
    };
    Spooler s{};
    // One missing function gives up the whole table, so print() can call each field without a null
    // test.
    if (find(s.open, "OpenPrinterW") && find(s.start_document, "StartDocPrinterW") &&
        find(s.start_page, "StartPagePrinter") && find(s.write, "WritePrinter") &&
        find(s.end_page, "EndPagePrinter") && find(s.end_document, "EndDocPrinter") &&
        find(s.close, "ClosePrinter"))
      return s;
    return std::nullopt;
  }
};

}  // namespace

// A printer without a name is the default one where there is none.
bool SpoolerPrinter::available() const {
  // Remembered so that close() mentions a missing default printer only after somebody asked for
  // it.
  asked_ = true;
  return !name_.empty();
}

uint8_t SpoolerPrinter::send(uint8_t byte) {
  job_.push_back(static_cast<char>(byte));
  return 0;
}

uint8_t SpoolerPrinter::end_job() {
  if (job_.empty()) return 0;
  const std::string job = std::exchange(job_, {});
  if (const std::string failure = print(job); !failure.empty()) {
    failures_.push_back("printer '" + name_ + "' " + failure);
    return core::kPrinterIoError;
  }
  return 0;
}

std::vector<std::string> SpoolerPrinter::close() {
  // Comes first because it may add a failure to the list handed out below.
  end_job();
  if (name_.empty() && std::exchange(asked_, false))
    failures_.push_back("printer " + std::string(windows::kDefaultPrinterWord) +
                        ": there is no default printer");
  return std::exchange(failures_, {});
}

// The words follow the printer's name: what went wrong, then the system's
// words for it.
std::string SpoolerPrinter::print(const std::string& job) const {
  const Spooler* spooler = Spooler::get();
  if (spooler == nullptr) return "cannot be reached: the print spooler cannot be loaded";
  std::wstring name = windows::wide(name_);
  HANDLE printer = nullptr;
  if (!spooler->open(name.data(), &printer, nullptr))
    return "cannot be opened: " + windows::system_message(GetLastError());
  wchar_t document[] = L"rlcalc report";
  wchar_t raw[] = L"RAW";
  DOC_INFO_1W info{document, nullptr, raw};
  std::string failure;
  DWORD written = 0;
  if (spooler->start_document(printer, 1, reinterpret_cast<BYTE*>(&info)) == 0) {
    failure = windows::system_message(GetLastError());
  } else {
    if (!spooler->start_page(printer) ||
        !spooler->write(printer, const_cast<char*>(job.data()), static_cast<DWORD>(job.size()),
                        &written) ||
        written != job.size() || !spooler->end_page(printer))
      failure = windows::system_message(GetLastError());
    if (!spooler->end_document(printer) && failure.empty())
      failure = windows::system_message(GetLastError());
  }
  spooler->close(printer);
  return failure.empty() ? failure : "refused the job: " + failure;
}

}  // namespace printers
