#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "core/device/devices.h"
#include "frame/table_io.h"

namespace frame {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// At most this much a call, as the C library counts in unsigned ints.
constexpr std::size_t kMostAtOnce = INT_MAX;

class DescriptorInput : public calculator::TableInput {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  ~DescriptorInput() override {
    if (fd_ != kStandardInput) _close(fd_);
  }

  std::size_t read(char* buffer, std::size_t size) override {
    const int count = _read(fd_, buffer, static_cast<unsigned>(std::min(size, kMostAtOnce)));
    // A pipe whose writer has closed it ends the input.
    if (count < 0 && _doserrno != ERROR_BROKEN_PIPE) throw calculator::TableInputFailed{errno};
    return count < 0 ? 0 : static_cast<std::size_t>(count);
  }

 private:
  int fd_;
};

class DescriptorOutput : public calculator::TableOutput {
 public:
  void write(const char* data, std::size_t size) override {
    while (size > 0) {
      const int count =
          _write(kStandardOutput, data, static_cast<unsigned>(std::min(size, kMostAtOnce)));
      if (count < 0) throw core::WriteFailed{errno};
      data += count;
      size -= static_cast<std::size_t>(count);
    }
  }
};

std::wstring wide(const std::string& text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(size > 0 ? size - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), size);
  return result;
}

}  // namespace

// Bytes as they are, with no CR LF or Ctrl-Z of the C library's text mode.
std::unique_ptr<calculator::TableInput> open_table_input(const std::string& path) {
  if (path == "-") {
    _setmode(kStandardInput, _O_BINARY);
    return std::make_unique<DescriptorInput>(kStandardInput);
  }
  const int fd = _wopen(wide(path).c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) return nullptr;
  return std::make_unique<DescriptorInput>(fd);
}

std::unique_ptr<calculator::TableOutput> table_standard_output() {
  _setmode(kStandardOutput, _O_BINARY);
  return std::make_unique<DescriptorOutput>();
}

std::string_view table_line_end() {
  return "\r\n";
}

}  // namespace frame
