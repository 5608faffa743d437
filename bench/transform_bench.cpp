// The transforms against the floor of what any of them must do: copy the
// same number of bytes into a new string. Prints each ratio at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench/sample_text.h"
#include "transform/transform.h"

namespace {

using kwirlax::bench::SampleText;

std::size_t allocations = 0;

template <std::string (*Transform)(std::string_view)>
void BM_Transform(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  const std::size_t before = allocations;
  for (auto _ : state) {
    std::string result = Transform(text);
    benchmark::DoNotOptimize(result.data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs/call"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Copying bytes into a new string: the input size, or the leet output size.
void BM_Copy(benchmark::State& state, bool leetSize) {
  const std::string input = SampleText(static_cast<std::size_t>(state.range(0)));
  const std::string text = leetSize ? kwirlax::ToLeet(input) : input;
  for (auto _ : state) {
    std::string result(text.data(), text.size());
    benchmark::DoNotOptimize(result.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

// Keeps each run's time, so that the ratios can be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK(BM_Transform<kwirlax::ToBackwards>)->Name("ToBackwards")->Arg(100)->Arg(4096);
BENCHMARK(BM_Transform<kwirlax::ToMixedCase>)->Name("ToMixedCase")->Arg(100)->Arg(4096);
BENCHMARK(BM_Transform<kwirlax::ToLeet>)->Name("ToLeet")->Arg(100)->Arg(4096);
BENCHMARK_CAPTURE(BM_Copy, input, false)->Name("CopyInput")->Arg(100)->Arg(4096);
BENCHMARK_CAPTURE(BM_Copy, leet, true)->Name("CopyLeetOutput")->Arg(100)->Arg(4096);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio to the copy floor (target at 4096 bytes):\n");
  const struct {
    const char* transform;
    const char* floor;
    double target;
  } rows[] = {{"ToBackwards", "CopyInput", 2},
              {"ToMixedCase", "CopyInput", 3},
              {"ToLeet", "CopyLeetOutput", 6}};
  for (const auto& row : rows) {
    for (const char* size : {"100", "4096"}) {
      const std::string t = std::string(row.transform) + "/" + size;
      const std::string f = std::string(row.floor) + "/" + size;
      if (!reporter.times.count(t) || !reporter.times.count(f)) continue;
      const double ratio = reporter.times[t] / reporter.times[f];
      std::printf("  %-12s %5s bytes: %6.2fx", row.transform, size, ratio);
      if (std::string(size) == "4096") {
        std::printf("  (target %.0fx: %s)", row.target, ratio <= row.target ? "met" : "missed");
      }
      std::printf("\n");
    }
  }
  benchmark::Shutdown();
  return 0;
}
