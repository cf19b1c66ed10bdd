// The free format and the text-to-number conversion beside the C library's
// and the standard library's float conversions, on the same values and texts.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "arith/single.h"
#include "bench/ratios.h"
#include "core/numbers/format.h"
#include "core/numbers/parse.h"

namespace {

using arith::Single;

// A multiple of the 16 typed answers, so each of them occurs exactly 256 times in the typed set.
constexpr std::size_t kCount = 4096;

// Answers as users type them.
const char* const kTyped[] = {"120", ".8", "60",  "2.5",   "0.85", "230",  "1.5E3", "10",
                              "50",  "1",  ".95", "117.5", "15",   "0.75", "400",   "1E-3"};

// Three parallel vectors: index i is the same number as a Single, as a float and as text, so both
// sides of a ratio do the same work.
struct Inputs {
  std::vector<Single> values;
  std::vector<float> floats;
  std::vector<std::string> texts;  // no sign blank, so every reader takes them
};

// The seed is fixed, so each run measures the same random values and ratios from different runs
// can be compared.
Inputs make_inputs(bool typed) {
  Inputs in;
  std::mt19937_64 rng(99);
  for (std::size_t i = 0; i < kCount; ++i) {
    Single v;
    if (typed) {
      v = core::parse_number(kTyped[i % std::size(kTyped)], 0).value;
    } else {
      // Random patterns from 2^-126 to 2^126, which binary32 holds as well
      // and whose texts all read back without overflow.
      const uint64_t r = rng();
      // One draw gives all three fields: bit 0 the sign, bits 1 to 23 the fraction, the bits above
      // them an exponent byte from 3 to 254. The or with 0x800000 sets the top significand bit,
      // without which from_parts throws.
      v = Single::from_parts(r & 1, static_cast<uint32_t>((r >> 1) & 0x7FFFFF) | 0x800000,
                             static_cast<uint8_t>(3 + (r >> 24) % 252));
    }
    in.values.push_back(v);
    // Both steps are exact: a Single has 24 significant bits, as a float has, and the exponents
    // drawn lie in binary32's normal range.
    in.floats.push_back(static_cast<float>(v.to_double()));
    if (typed) {
      in.texts.emplace_back(kTyped[i % std::size(kTyped)]);
    } else {
      const std::string text = core::format_number(v);
      // std::from_chars does not skip leading white space and would fail on the blank, while
      // strtof would pass over it.
      in.texts.push_back(text[0] == ' ' ? text.substr(1) : text);
    }
  }
  return in;
}

const Inputs& inputs(bool typed) {
  // Both sets are built on the first call, whichever is asked for. The benchmarks call this before
  // their timing loop, so the building is not timed.
  static const Inputs typed_inputs = make_inputs(true);
  static const Inputs random_inputs = make_inputs(false);
  return typed ? typed_inputs : random_inputs;
}

void finish(benchmark::State& state) {
  // One iteration goes through the whole set, hence the factor; the rate reported is then per
  // number, not per pass.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kCount));
}

void BM_FormatNumber(benchmark::State& state, bool typed) {
  const Inputs& in = inputs(typed);
  for (auto _ : state) {
    for (const Single v : in.values) benchmark::DoNotOptimize(core::format_number(v));
  }
  finish(state);
}

void BM_Snprintf(benchmark::State& state, bool typed) {
  const Inputs& in = inputs(typed);
  char buffer[32];
  for (auto _ : state) {
    for (const float f : in.floats) {
      // Seven significant digits need at most 13 characters, as in -1.234567E-38, so the buffer
      // has room to spare.
      std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(f));
      benchmark::DoNotOptimize(buffer);
    }
  }
  finish(state);
}

void BM_ToChars(benchmark::State& state, bool typed) {
  const Inputs& in = inputs(typed);
  char buffer[32];
  for (auto _ : state) {
    for (const float f : in.floats) {
      const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, f);
      // to_chars writes no terminating zero; the end pointer is the only record of the length, so
      // it is kept alive along with the characters.
      benchmark::DoNotOptimize(r.ptr);
      benchmark::DoNotOptimize(buffer);
    }
  }
  finish(state);
}

void BM_ParseNumber(benchmark::State& state, bool typed) {
  const Inputs& in = inputs(typed);
  for (auto _ : state) {
    for (const std::string& text : in.texts) benchmark::DoNotOptimize(core::parse_number(text, 0));
  }
  finish(state);
}

void BM_Strtof(benchmark::State& state, bool typed) {
  const Inputs& in = inputs(typed);
  for (auto _ : state) {
    for (const std::string& text : in.texts)
      benchmark::DoNotOptimize(std::strtof(text.c_str(), nullptr));
  }
  finish(state);
}

void BM_FromChars(benchmark::State& state, bool typed) {
  const Inputs& in = inputs(typed);
  for (auto _ : state) {
    for (const std::string& text : in.texts) {
      // from_chars writes f only when it succeeds, so the texts have to be ones it accepts.
      float f;
      const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), f);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::DoNotOptimize(f);
    }
  }
  finish(state);
}

// The second argument becomes part of the registered name, here BM_FormatNumber/typed, and the
// third is passed on as the flag that picks the set.
BENCHMARK_CAPTURE(BM_FormatNumber, typed, true);
BENCHMARK_CAPTURE(BM_Snprintf, typed, true);
BENCHMARK_CAPTURE(BM_ToChars, typed, true);
BENCHMARK_CAPTURE(BM_FormatNumber, random, false);
BENCHMARK_CAPTURE(BM_Snprintf, random, false);
BENCHMARK_CAPTURE(BM_ToChars, random, false);
BENCHMARK_CAPTURE(BM_ParseNumber, typed, true);
BENCHMARK_CAPTURE(BM_Strtof, typed, true);
BENCHMARK_CAPTURE(BM_FromChars, typed, true);
BENCHMARK_CAPTURE(BM_ParseNumber, random, false);
BENCHMARK_CAPTURE(BM_Strtof, random, false);
BENCHMARK_CAPTURE(BM_FromChars, random, false);

// The names must match the registered ones exactly: a name that finds no time has its ratio line
// left out without a message. With 80 ns against an anchor of 100 ns the ratio is 0.80, which
// misses a goal of 0.7 and meets one of 1.0. The snprintf and strtof times appear in the usual
// table only.
constexpr bench::Ratio kRatios[] = {
    {"format_number / to_chars, typed", "BM_FormatNumber/typed", "BM_ToChars/typed", 0.7},
    {"format_number / to_chars, random", "BM_FormatNumber/random", "BM_ToChars/random", 0.7},
    {"parse_number / from_chars, typed", "BM_ParseNumber/typed", "BM_FromChars/typed", 1.0},
    {"parse_number / from_chars, random", "BM_ParseNumber/random", "BM_FromChars/random", 1.0},
};

}  // namespace

// A missed goal is only printed; the exit status stays 0. It is 1 when an argument is not
// recognised.
int main(int argc, char** argv) {
  return bench::run_with_ratios(argc, argv, kRatios);
}
