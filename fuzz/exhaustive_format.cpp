// Formats every Single, on all cores, and checks each text against the free
// format; every fixed-notation text must read back as the Single nearest to
// it, which is the value itself whenever the text identifies it.
//
// Usage: exhaustive_format [threads]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/numbers/format.h"
#include "core/numbers/parse.h"
#include "fuzz/free_format_check.h"

namespace {

using arith::Single;

// The low 23 bits of a significand; the hidden bit above them is set for each nonzero Single.
constexpr uint32_t kSignificands = 1u << 23;
// Exponents 1 to 255; exponent 0 is left to zero, which is checked on its own.
constexpr int kExponents = 255;
constexpr int kMaxReported = 20;

// Each worker counts in a Tally of its own and adds it to the total once, so the counting in the
// inner loop needs no lock.
struct Tally {
  uint64_t formatted = 0;
  uint64_t fixed = 0;
  uint64_t read_back = 0;  // fixed texts that give their own value again
  uint64_t faults = 0;
};

class Check {
 public:
  // One block is every significand of one sign and exponent.
  void run_blocks() {
    Tally tally;
    // The atomic increment gives each block to one worker. Blocks 0 to 254 are positive and 255 to
    // 509 negative: block 300 is negative with exponent 1 + 45 = 46.
    for (int block; (block = next_block_++) < 2 * kExponents;) {
      const bool negative = block >= kExponents;
      const auto exponent = static_cast<uint8_t>(1 + block % kExponents);
      for (uint32_t low = 0; low < kSignificands; ++low)
        check(Single::from_parts(negative, low | Single::kHiddenBit, exponent), tally);
    }
    // Zero belongs to no block; the exchange lets just one worker check it.
    if (!zero_taken_.exchange(true)) check(Single(), tally);
    add(tally);
  }

  // Read without the lock, so call it only after the workers have been joined.
  Tally total() const { return total_; }

 private:
  void check(Single v, Tally& tally) {
    const std::string text = core::format_number(v);
    ++tally.formatted;
    if (const std::string fault = fuzzing::format_fault(v, text); !fault.empty())
      return report(v, text, fault, tally);
    if (v.is_zero()) return;
    // Safe to dereference: format_fault found no fault in a nonzero value, so the text has already
    // been read once.
    const fuzzing::FreeFormatText f = *fuzzing::read_free_format(text);
    if (f.exponent_notation) return;
    ++tally.fixed;
    const core::ParsedNumber back = core::parse_number(text, 0);
    if (back.end != text.size()) return report(v, text, "does not read back whole", tally);
    if (!fuzzing::rounds_to(f.value, back.value))
      return report(v, text, "reads back as another Single than the nearest", tally);
    // Not a fault when it differs: seven digits can lie nearer to a neighbouring Single.
    tally.read_back += back.value == v;
  }

  void report(Single v, const std::string& text, const std::string& fault, Tally& tally) {
    ++tally.faults;
    const std::lock_guard lock(mutex_);
    // Faults past the first twenty are still counted, only not printed.
    if (++reported_ > kMaxReported) return;
    std::printf("sign %d significand %06X exponent %3d: \"%s\" %s\n", v.negative(), v.significand(),
                v.exponent(), text.c_str(), fault.c_str());
  }

  void add(const Tally& t) {
    const std::lock_guard lock(mutex_);
    total_.formatted += t.formatted;
    total_.fixed += t.fixed;
    total_.read_back += t.read_back;
    total_.faults += t.faults;
  }

  std::atomic<int> next_block_ = 0;
  std::atomic<bool> zero_taken_ = false;
  std::mutex mutex_;
  int reported_ = 0;
  Tally total_;
};

}  // namespace

int main(int argc, char** argv) {
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  Check check;
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back([&] { check.run_blocks(); });
  for (std::thread& t : workers) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const Tally t = check.total();
  std::printf(
      "%llu Singles formatted, %llu in fixed notation (%llu of them read back as themselves), "
      "%llu faults; %u threads, %.1f s\n",
      static_cast<unsigned long long>(t.formatted), static_cast<unsigned long long>(t.fixed),
      static_cast<unsigned long long>(t.read_back), static_cast<unsigned long long>(t.faults),
      threads, seconds);
  // 2 * 255 * 2^23 + 1 = 4278190081, the last one being zero. Comparing the count keeps a run that
  // skipped blocks from passing.
  const uint64_t expected = uint64_t{2} * kExponents * kSignificands + 1;
  return t.faults == 0 && t.formatted == expected ? 0 : 1;
}
