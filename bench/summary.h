// Runs a program's benchmarks and, after Google Benchmark's own table,
// prints a summary made from their results: the figures that the goals are
// judged by, side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

using Run = benchmark::BenchmarkReporter::Run;
// The runs by benchmark function name; of repeated runs, the median.
using Runs = std::map<std::string, Run>;

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(std::function<void(const Runs&)> summary) : summary_(std::move(summary)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name.empty() || run.aggregate_name == "median") runs_[run.run_name.function_name] = run;
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    summary_(runs_);
  }

 private:
  std::function<void(const Runs&)> summary_;
  Runs runs_;
};

inline int run_with_summary(int argc, char** argv, std::function<void(const Runs&)> summary) {
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter(std::move(summary));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// A run's real time per iteration in its own time unit, 0 when it did not run.
inline double time_of(const Runs& runs, const std::string& name) {
  const auto it = runs.find(name);
  return it == runs.end() ? 0 : it->second.GetAdjustedRealTime();
}

}  // namespace bench
