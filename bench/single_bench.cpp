// The Single's operations beside the host's binary32 float on the same operands.

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "arith/single.h"
#include "bench/ratios.h"

namespace {

using arith::Single;

constexpr size_t kCount = 4096;

// Index i holds the same operand pair in both forms, so the two sides of a ratio compute the same
// results up to rounding.
struct Operands {
  std::vector<float> fa, fb;
  std::vector<Single> sa, sb;
};

// Normal values from about 2^-27 to 2^27, either sign; b never zero, a never
// negative so the square roots are defined.
const Operands& operands() {
  static const Operands ops = [] {
    Operands o;
    std::mt19937 rng(12345);
    const auto pattern = [&](bool may_be_negative) {
      const uint32_t sign = may_be_negative ? (rng() & 1) << 31 : 0;
      // Biased exponents 100 to 154, well inside what from_binary32 accepts. Products and
      // quotients stay between about 2^-55 and 2^56, so neither type overflows or underflows.
      // Exponents can differ by up to 54, so the additions include pairs 25 or more apart, where
      // the smaller operand counts for nothing.
      const uint32_t exponent = 100 + rng() % 55;
      return sign | (exponent << 23) | (rng() & 0x7FFFFF);
    };
    for (size_t i = 0; i < kCount; ++i) {
      // Separate statements fix the order of the draws, a before b, so the seed gives the same
      // pairs each time.
      const uint32_t a = pattern(false);
      const uint32_t b = pattern(true);
      o.fa.push_back(std::bit_cast<float>(a));
      o.fb.push_back(std::bit_cast<float>(b));
      o.sa.push_back(Single::from_binary32(a));
      o.sb.push_back(Single::from_binary32(b));
    }
    return o;
  }();
  return ops;
}

// Op is a template parameter, so the compiler can inline the operation instead of timing a call
// through a pointer. Both vectors must hold at least kCount elements, as the indexing is
// unchecked.
template <typename T, typename Op>
void run(benchmark::State& state, const std::vector<T>& a, const std::vector<T>& b, Op op) {
  for (auto _ : state) {
    for (size_t i = 0; i < kCount; ++i) {
      T r = op(a[i], b[i]);
      benchmark::DoNotOptimize(r);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_SingleAdd(benchmark::State& s) {
  run(s, operands().sa, operands().sb, [](Single x, Single y) { return x + y; });
}
void BM_FloatAdd(benchmark::State& s) {
  run(s, operands().fa, operands().fb, [](float x, float y) { return x + y; });
}
void BM_SingleMultiply(benchmark::State& s) {
  run(s, operands().sa, operands().sb, [](Single x, Single y) { return x * y; });
}
void BM_FloatMultiply(benchmark::State& s) {
  run(s, operands().fa, operands().fb, [](float x, float y) { return x * y; });
}
void BM_SingleDivide(benchmark::State& s) {
  run(s, operands().sa, operands().sb, [](Single x, Single y) { return x / y; });
}
void BM_FloatDivide(benchmark::State& s) {
  run(s, operands().fa, operands().fb, [](float x, float y) { return x / y; });
}
void BM_SingleSqrt(benchmark::State& s) {
  // The second operand is ignored, so that run can serve one-operand operations too.
  run(s, operands().sa, operands().sb, [](Single x, Single) { return arith::sqrt(x); });
}
void BM_FloatSqrt(benchmark::State& s) {
  run(s, operands().fa, operands().fb, [](float x, float) { return std::sqrt(x); });
}

BENCHMARK(BM_SingleAdd);
BENCHMARK(BM_FloatAdd);
BENCHMARK(BM_SingleMultiply);
BENCHMARK(BM_FloatMultiply);
BENCHMARK(BM_SingleDivide);
BENCHMARK(BM_FloatDivide);
BENCHMARK(BM_SingleSqrt);
BENCHMARK(BM_FloatSqrt);

// Plain BENCHMARK registers the function's own name, which these strings must repeat. A goal is
// inclusive: 14 ns against 2 ns is 7.00 and still meets 7.
constexpr bench::Ratio kRatios[] = {
    {"Single add / float", "BM_SingleAdd", "BM_FloatAdd", 7},
    {"Single multiply / float", "BM_SingleMultiply", "BM_FloatMultiply", 6},
    {"Single divide / float", "BM_SingleDivide", "BM_FloatDivide", 6},
    {"Single square root / float", "BM_SingleSqrt", "BM_FloatSqrt", 7},
};

}  // namespace

int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, kRatios);
}
