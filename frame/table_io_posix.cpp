#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/device/devices.h"
#include "frame/table_io.h"

namespace frame {
namespace {

class DescriptorInput : public calculator::TableInput {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  ~DescriptorInput() override {
    if (fd_ != STDIN_FILENO) close(fd_);
  }

  std::size_t read(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t count = ::read(fd_, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) throw calculator::TableInputFailed{errno};
    }
  }

 private:
  int fd_;
};

class DescriptorOutput : public calculator::TableOutput {
 public:
  void write(const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t count = ::write(STDOUT_FILENO, data, size);
      if (count < 0) {
        if (errno == EINTR) continue;
        throw core::WriteFailed{errno};
      }
      data += count;
      size -= static_cast<std::size_t>(count);
    }
  }
};

}  // namespace

std::unique_ptr<calculator::TableInput> open_table_input(const std::string& path) {
  if (path == "-") return std::make_unique<DescriptorInput>(STDIN_FILENO);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<DescriptorInput>(fd);
}

std::unique_ptr<calculator::TableOutput> table_standard_output() {
  return std::make_unique<DescriptorOutput>();
}

std::string_view table_line_end() {
  return "\n";
}

}  // namespace frame
