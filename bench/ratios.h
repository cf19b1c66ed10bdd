#pragma once
// A benchmark main that prints, after the usual table, each measured
// benchmark's time as a ratio to its anchor from the same run, with the goal
// beside it. Unless told otherwise, every benchmark runs five times, the runs
// interleaved at random, and the ratio is that of the medians: other work on
// the machine then moves both sides alike.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
  const char* label;
  const char* measured;  // benchmark names, as the table shows them
  const char* anchor;
  double goal;  // the ratio not to exceed
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::span<const Ratio> ratios) : ratios_(ratios) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        const auto [it, fresh] = fastest_.try_emplace(name, run.GetAdjustedRealTime());
        if (!fresh && run.GetAdjustedRealTime() < it->second)
          it->second = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %8s %8s\n", "ratio to anchor", "measured", "goal");
    for (const Ratio& r : ratios_) {
      const double measured = time_of(r.measured);
      const double anchor = time_of(r.anchor);
      if (measured <= 0 || anchor <= 0) continue;  // filtered out
      const double ratio = measured / anchor;
      std::printf("%-34s %7.2fx <= %4.2fx%s\n", r.label, ratio, r.goal,
                  ratio <= r.goal ? "" : "  missed");
    }
    std::fflush(stdout);
  }

 private:
  // The median of the repetitions, or the fastest run without them; 0 for
  // a benchmark that did not run.
  double time_of(const std::string& name) const {
    if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
    if (const auto it = fastest_.find(name); it != fastest_.end()) return it->second;
    return 0;
  }

  std::span<const Ratio> ratios_;
  std::map<std::string, double> medians_;
  std::map<std::string, double> fastest_;
};

inline int run_with_ratios(int argc, char** argv, std::span<const Ratio> ratios) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions_given = false;
  for (int i = 1; i < argc; ++i)
    repetitions_given |= std::string(argv[i]).starts_with("--benchmark_repetitions");
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char aggregates_only[] = "--benchmark_display_aggregates_only=true";
  if (!repetitions_given)
    args.insert(args.begin() + 1, {repetitions, interleaving, aggregates_only});
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(ratios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
