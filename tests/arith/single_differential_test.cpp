// Random operands checked against the host's binary32 arithmetic, which agrees
// with the Single from 2^-126 to 2^127 except for the far-apart case.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "arith/run_error.h"
#include "arith/single.h"
#include "support/single_ops.h"
#include "support/single_values.h"

namespace {

using arith::Op;
using arith::Single;

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);

constexpr int kPairs = 1 << 20;
constexpr uint32_t kFraction = 0x7FFFFF;
constexpr double kBinary32Smallest = 0x1p-126;
constexpr double kSingleSmallest = 0x1p-128;

int biased(uint32_t bits) {
  return static_cast<int>((bits >> 23) & 0xFF);
}
bool sign_of(uint32_t bits) {
  return (bits >> 31) != 0;
}
float as_float(uint32_t bits) {
  return std::bit_cast<float>(bits);
}

// Operands that reach the cases where rounding goes wrong: equal and nearby
// exponents, gaps around 24 to 26, powers of two, runs of ones, sparse bits.
class OperandSource {
 public:
  explicit OperandSource(uint64_t seed) : rng_(seed) {}

  uint32_t fraction() {
    switch (pick(10)) {
      case 0:
        return 0;
      case 1:
        return kFraction;
      case 2:
        return kFraction >> pick(23);
      case 3:
        return (kFraction << pick(23)) & kFraction;
      case 4:
        return (1u << pick(23)) | (1u << pick(23));
      default:
        return static_cast<uint32_t>(rng_()) & kFraction;
    }
  }

  // A binary32 normal with biased exponent 1..253, or zero now and then.
  uint32_t operand(int exponent) {
    if (pick(100) == 0) return 0;
    return (static_cast<uint32_t>(pick(2)) << 31) | (static_cast<uint32_t>(exponent) << 23) |
           fraction();
  }

  uint32_t any() { return operand(1 + pick(253)); }

  // A second operand whose exponent is near `target`, or anywhere.
  uint32_t near(int target) {
    static constexpr int kGaps[] = {0, 1, 2, 23, 24, 25, 26};
    int exponent;
    switch (pick(4)) {
      case 0:
        exponent = 1 + pick(253);
        break;
      case 1:
        exponent = target + pick(61) - 30;
        break;
      default:
        exponent = target + (pick(2) == 0 ? 1 : -1) * kGaps[pick(std::size(kGaps))];
    }
    return operand(std::clamp(exponent, 1, 253));
  }

  int pick(size_t n) { return static_cast<int>(rng_() % n); }

 private:
  std::mt19937_64 rng_;
};

// The exponent of the operand that keeps the result near 1 (or near the
// range's ends), so that most pairs land inside the range.
int partner_exponent(Op op, int a, OperandSource& src) {
  const int centre = op == Op::kMul ? 254 - a : a;
  switch (src.pick(4)) {
    case 0:
      return centre + 126 - src.pick(3);  // results near 2^127
    case 1:
      return centre - 126 + src.pick(3);  // results near 2^-126
    default:
      return centre;
  }
}

// The one case where binary32 rounds a far-apart sum and the Single doesn't.
bool far_apart_exception(Op op, uint32_t a, uint32_t b) {
  if (op != Op::kAdd && op != Op::kSub) return false;
  if (a == 0 || b == 0) return false;
  const bool effective_subtraction = (sign_of(a) != sign_of(b)) == (op == Op::kAdd);
  if (!effective_subtraction || std::abs(biased(a) - biased(b)) != 25) return false;
  const uint32_t larger = biased(a) > biased(b) ? a : b;
  const uint32_t smaller = larger == a ? b : a;
  return (larger & kFraction) == 0 && (smaller & kFraction) != 0;
}

struct Expectation {
  bool checked = false;
  int error = 0;
  uint32_t bits = 0;
};

Expectation expect(Op op, uint32_t a, uint32_t b) {
  const float fa = as_float(a);
  const float fb = as_float(b);
  if (op == Op::kDiv && b == 0) return {true, arith::kDivisionByZero, 0};
  if (op == Op::kSqrt && sign_of(a)) return {true, arith::kIllegalFunctionCall, 0};
  if (far_apart_exception(op, a, b)) {
    const bool b_larger = biased(b) > biased(a);
    return {true, 0, b_larger ? (op == Op::kSub ? b ^ 0x80000000u : b) : a};
  }
  // Exact for add/sub with gaps up to 28 and for mul; correctly rounded for
  // div and sqrt, which never lands a result across a power of two.
  const double exact = apply<double>(op, fa, fb);
  if (exact != 0 && std::fabs(exact) < kBinary32Smallest) return {};
  const float r = apply<float>(op, fa, fb);
  if (std::isinf(r) || std::fabs(r) >= 0x1p127f) return {true, arith::kOverflow, 0};
  return {true, 0, r == 0 ? 0 : std::bit_cast<uint32_t>(r)};
}

struct Tally {
  int checked = 0;
  int mismatches = 0;
};

void check(Op op, uint32_t a, uint32_t b, Tally& tally) {
  const Expectation want = expect(op, a, b);
  if (!want.checked) return;
  ++tally.checked;
  int error = 0;
  Single got;
  try {
    got = apply(op, Single::from_binary32(a), Single::from_binary32(b));
  } catch (const arith::RunError& e) {
    error = e.code();
  }
  const bool ok = error == want.error && (error != 0 || got == Single::from_binary32(want.bits));
  if (!ok && ++tally.mismatches <= 10) {
    ADD_FAILURE() << std::hex << std::uppercase << testing::PrintToString(op) << " a " << a << " b "
                  << b << ": want " << want.bits << " error " << std::dec << want.error << ", got "
                  << testing::PrintToString(got) << " error " << error;
  }
}

class SingleDifferential : public testing::TestWithParam<Op> {};

TEST_P(SingleDifferential, MatchesBinary32) {
  const Op op = GetParam();
  OperandSource src(0x5EED0000u + static_cast<unsigned>(op));
  Tally tally;
  for (int i = 0; i < kPairs; ++i) {
    uint32_t a = 0;
    uint32_t b = 0;
    if (op == Op::kSqrt) {
      a = src.any();
    } else if (src.pick(8) == 0) {
      a = src.any();
      b = src.any();
    } else {
      const int ea = 1 + src.pick(253);
      a = src.operand(ea);
      b = op == Op::kAdd || op == Op::kSub ? src.near(ea) : src.near(partner_exponent(op, ea, src));
    }
    check(op, a, b, tally);
  }
  EXPECT_EQ(tally.mismatches, 0);
  EXPECT_GT(tally.checked, kPairs / 2);  // the operand choice keeps most pairs in range
}

// Below 2^-126 binary32 has no oracle, but the Single keeps 24 bits there, so
// scaling the operands down by a power of two scales the result down by the
// same power, unless the exact result falls below 2^-128.
TEST_P(SingleDifferential, BelowBinary32RangeMatchesScaledBinary32) {
  const Op op = GetParam();
  OperandSource src(0x10E0000u + static_cast<unsigned>(op));
  Tally tally;
  int zeros = 0;
  const auto lowered = [](uint32_t bits, int shift) {
    const Single x = Single::from_binary32(bits);
    return Single::from_parts(x.negative(), x.significand(),
                              static_cast<uint8_t>(x.exponent() - shift));
  };
  const auto exponent_byte = [](uint32_t bits) { return biased(bits) + 2; };
  for (int i = 0; i < kPairs / 4; ++i) {
    const int ea = 130 + src.pick(124);
    const uint32_t a = src.operand(ea);
    const uint32_t b = op == Op::kSqrt ? 0 : src.near(op == Op::kMul ? 254 - ea : ea);
    if (a == 0 || (op == Op::kSqrt ? sign_of(a) : b == 0)) continue;
    const double exact = apply<double>(op, as_float(a), as_float(b));
    const float r = apply<float>(op, as_float(a), as_float(b));
    if (exact == 0 || std::fabs(exact) < kBinary32Smallest || std::fabs(r) >= 0x1p127f) continue;
    if (far_apart_exception(op, a, b)) continue;

    // The smaller operand (add, sub, sqrt) goes to exponent byte 1..3, the
    // result (mul, div) to 0..3, where 0 means below 2^-128.
    const int low = op == Op::kMul || op == Op::kDiv ? src.pick(4) : 1 + src.pick(3);
    int shift = 0;
    Single sa;
    Single sb = Single::from_binary32(b);
    switch (op) {
      case Op::kAdd:
      case Op::kSub:
        shift = std::min(exponent_byte(a), exponent_byte(b)) - low;
        sa = lowered(a, shift);
        sb = lowered(b, shift);
        break;
      case Op::kMul:
      case Op::kDiv:
        shift = exponent_byte(std::bit_cast<uint32_t>(r)) - low;
        if (exponent_byte(a) - shift < 1) continue;
        sa = lowered(a, shift);
        break;
      case Op::kSqrt:
        shift = (exponent_byte(a) - low) / 2;
        sa = lowered(a, 2 * shift);
        break;
    }
    ++tally.checked;
    const bool underflows = std::fabs(exact) < std::ldexp(kSingleSmallest, shift);
    const Single want = underflows ? Single() : lowered(std::bit_cast<uint32_t>(r), shift);
    zeros += underflows;
    Single got;
    int error = 0;
    try {
      got = apply(op, sa, sb);
    } catch (const arith::RunError& e) {
      error = e.code();
    }
    if ((error != 0 || got != want) && ++tally.mismatches <= 10) {
      ADD_FAILURE() << std::hex << std::uppercase << "a " << a << " b " << b << std::dec
                    << " shift " << shift << ": want " << testing::PrintToString(want) << ", got "
                    << testing::PrintToString(got) << " error " << error;
    }
  }
  EXPECT_EQ(tally.mismatches, 0);
  EXPECT_GT(tally.checked, kPairs / 16);
  if (op != Op::kSqrt) {
    EXPECT_GT(zeros, 0);
  }
}

// The root depends only on the significand and the exponent's parity: every
// one of those 2^25 cases, against the host's correctly rounded binary32 root.
TEST(SingleSquareRoot, MatchesBinary32ForEverySignificand) {
  int mismatches = 0;
  for (const uint8_t exponent : {uint8_t{129}, uint8_t{130}}) {
    for (uint32_t m = Single::kHiddenBit; m < 2 * Single::kHiddenBit; ++m) {
      const Single x = Single::from_parts(false, m, exponent);
      const float want = std::sqrt(as_float(x.to_binary32()));
      if (arith::sqrt(x) != Single::from_binary32(std::bit_cast<uint32_t>(want)) &&
          ++mismatches <= 10)
        ADD_FAILURE() << "sqrt of " << testing::PrintToString(x);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

std::string op_name(const testing::TestParamInfo<Op>& info) {
  return testing::PrintToString(info.param);
}

INSTANTIATE_TEST_SUITE_P(Ops, SingleDifferential,
                         testing::Values(Op::kAdd, Op::kSub, Op::kMul, Op::kDiv, Op::kSqrt),
                         op_name);

}  // namespace
