// The TestFloat conformance vectors: lines of hex binary32 patterns "A B R"
// (or "A R" for sqrt), every one of which the Single must reproduce.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "arith/run_error.h"
#include "arith/single.h"
#include "support/single_ops.h"
#include "support/single_values.h"

namespace {

using arith::Op;
using arith::Single;

struct VectorFile {
  const char* name;
  Op op;
};

void PrintTo(const VectorFile& file, std::ostream* os) {
  *os << file.name;
}

// Binary mode hands the line ends to the parser as they are stored. An empty optional means the
// file could not be opened; an empty file gives an empty string, which the line count at the end
// of the test rejects.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  std::string data;
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) data.append(buffer, n);
  return data;
}

// Only upper-case digits count: 'a' gives -1 like a non-digit, so a lower-case pattern is reported
// as malformed.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 8 hex digits and the separator after them; false on anything else.
bool parse_pattern(const char*& p, const char* end, char separator, uint32_t& out) {
  // Eight digits and a separator are nine bytes, so p[0] to p[8] can be read below without passing
  // the end. A last line without its newline fails here.
  if (end - p < 9) return false;
  uint32_t v = 0;
  for (int i = 0; i < 8; ++i) {
    const int d = hex_digit(p[i]);
    if (d < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  if (p[8] != separator) return false;
  // The cursor and the result change only once all nine bytes have passed: "3F800000 " yields
  // 0x3F800000 and leaves p on the next field.
  p += 9;
  out = v;
  return true;
}

class SingleTestFloat : public testing::TestWithParam<VectorFile> {};

TEST_P(SingleTestFloat, EveryLineMatches) {
  const std::filesystem::path dir = TESTFLOAT_DIR;
  if (!std::filesystem::is_directory(dir)) {
    // In CI the vectors must be there: a silent skip would pass unchecked.
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string_view(ci) == "true")
      FAIL() << "no test vectors in " << dir << " (set RLCALC_TESTFLOAT_DIR)";
    GTEST_SKIP() << "no test vectors in " << dir << " (set RLCALC_TESTFLOAT_DIR)";
  }
  const VectorFile& vf = GetParam();
  const std::optional<std::string> data = read_file(dir / vf.name);
  ASSERT_TRUE(data) << "cannot read " << (dir / vf.name);

  // The result follows the operands, so it sits in fields[1] for a square root and in fields[2]
  // otherwise. The last field must end in a newline, those before it in a blank.
  const int operands = vf.op == Op::kSqrt ? 1 : 2;
  const char* p = data->data();
  const char* const end = p + data->size();
  int line = 0;
  int mismatches = 0;
  while (p < end) {
    ++line;
    uint32_t fields[3] = {};
    for (int i = 0; i <= operands; ++i) {
      ASSERT_TRUE(parse_pattern(p, end, i < operands ? ' ' : '\n', fields[i]))
          << vf.name << ":" << line << ": malformed line";
    }
    const uint32_t a = fields[0];
    const uint32_t b = operands == 2 ? fields[1] : 0;
    const uint32_t r = fields[operands];
    // Still empty after the try block if a RunError was thrown. That counts as a mismatch, since a
    // line can only name a result, not an error.
    std::optional<Single> got;
    int error = 0;
    try {
      got = apply(vf.op, Single::from_binary32(a), Single::from_binary32(b));
    } catch (const arith::RunError& e) {
      error = e.code();
    }
    if (!got || *got != Single::from_binary32(r)) {
      // Counting goes on past ten, so a broad failure prints ten lines and still reports its full
      // size at the end.
      if (++mismatches <= 10) {
        ADD_FAILURE() << vf.name << ":" << line << std::hex << std::uppercase << ": " << a << " "
                      << b << " want " << r << ", got "
                      << (got ? testing::PrintToString(*got) : "error " + std::to_string(error));
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << line << " lines in " << vf.name;
  // An empty file never enters the loop and has no mismatch; this check keeps it from passing.
  EXPECT_GT(line, 0);
}

constexpr VectorFile kFiles[] = {
    {"f32_add.txt", Op::kAdd},          {"f32_sub.txt", Op::kSub},
    {"f32_mul.txt", Op::kMul},          {"f32_div.txt", Op::kDiv},
    {"f32_sqrt.txt", Op::kSqrt},        {"f32_add_level2.txt", Op::kAdd},
    {"f32_mul_level2.txt", Op::kMul},   {"f32_div_level2.txt", Op::kDiv},
    {"f32_add_farapart.txt", Op::kAdd}, {"f32_sub_farapart.txt", Op::kSub},
};

std::string file_label(const testing::TestParamInfo<VectorFile>& info) {
  std::string label = info.param.name;
  // GoogleTest allows only letters, digits and underscores in these names, so "f32_add.txt"
  // becomes "f32_add".
  label = label.substr(0, label.find('.'));
  return label;
}

INSTANTIATE_TEST_SUITE_P(Vectors, SingleTestFloat, testing::ValuesIn(kFiles), file_label);

}  // namespace
