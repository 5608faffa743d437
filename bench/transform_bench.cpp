// The command path and the transforms against the floor of what any of them
// must do, each ratio taken within this run and printed at the end:
// - each command word on a 4 KiB text into the host's buffer (HandleCommand,
//   no toast), and each kernel path on its own, against a plain copy of as
//   many bytes as the command writes;
// - each command word on a 1 MiB text against strlen of that text;
// - the std::string transforms against copying the same number of bytes into
//   a new string.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/sample_text.h"
#include "plugin/command.h"
#include "plugin/settings.h"
#include "tests/whole_results.h"
#include "transform/transform.h"

namespace {

using kwirlax::TransformPath;
using kwirlax::bench::SampleText;

std::size_t allocations = 0;

// What the command writes for a text of this size: the host's buffer full.
std::size_t WrittenBytes(std::size_t size) { return std::min(size, kwirlax::kResultCapacity - 1); }

void BM_Command(benchmark::State& state, const char* word) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  std::vector<char> result(kwirlax::kResultCapacity);
  const std::size_t before = allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        kwirlax::HandleCommand(word, text.c_str(), 0, result.data(), result.size()));
    benchmark::ClobberMemory();
  }
  state.counters["allocs/call"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}

using Writer = std::size_t (*)(std::string_view, char*, std::size_t, TransformPath);

void BM_Kernel(benchmark::State& state, Writer write, TransformPath path) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  std::vector<char> result(kwirlax::kResultCapacity);
  for (auto _ : state) {
    benchmark::DoNotOptimize(write(text, result.data(), result.size(), path));
    benchmark::ClobberMemory();
  }
}

// The floor of the command path: the bytes it writes, copied.
void BM_CopyWritten(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  std::vector<char> result(kwirlax::kResultCapacity);
  const std::size_t written = WrittenBytes(text.size());
  for (auto _ : state) {
    std::memcpy(result.data(), text.data(), written);
    result[written] = '\0';
    benchmark::DoNotOptimize(result.data());
    benchmark::ClobberMemory();
  }
}

void BM_Strlen(benchmark::State& state) {
  const std::string text = SampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strlen(text.c_str()));
    benchmark::ClobberMemory();
  }
}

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
}

// Copying bytes into a new string: the input size, or the leet output size.
void BM_CopyString(benchmark::State& state, bool leetSize) {
  const std::string input = SampleText(static_cast<std::size_t>(state.range(0)));
  const std::string text = leetSize ? kwirlax::ToLeet(input) : input;
  for (auto _ : state) {
    std::string result(text.data(), text.size());
    benchmark::DoNotOptimize(result.data());
    benchmark::ClobberMemory();
  }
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

constexpr long k4KiB = 4096;
constexpr long k1MiB = 1 << 20;

const struct {
  const char* word;
  Writer writer;
  double target;  // at most this many times the copy, on 4 KiB
} kWords[] = {
    {"/xbackwards", &kwirlax::WriteBackwards, 1.5},
    {"/xbw", nullptr, 1.5},
    {"/xmixed", &kwirlax::WriteMixedCase, 2},
    {"/xkwx", nullptr, 2},
    {"/xkwirlax", nullptr, 2},
    {"/xleet", &kwirlax::WriteLeet, 4},
};

constexpr double kLongTextTarget = 1.5;  // at most this many times strlen, on 1 MiB

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("CopyWritten", &BM_CopyWritten)->Arg(k4KiB);
  benchmark::RegisterBenchmark("Strlen", &BM_Strlen)->Arg(k1MiB);
  for (const auto& w : kWords) {
    benchmark::RegisterBenchmark(w.word, &BM_Command, w.word)->Arg(k4KiB)->Arg(k1MiB);
  }
  for (const auto& w : kWords) {
    if (w.writer == nullptr) continue;
    for (const TransformPath path : kwirlax::kTransformPaths) {
      if (!kwirlax::PathAvailable(path)) continue;
      const std::string name = std::string(w.word) + "/" + kwirlax::PathName(path);
      benchmark::RegisterBenchmark(name.c_str(), &BM_Kernel, w.writer, path)->Arg(k4KiB);
    }
  }
  benchmark::RegisterBenchmark("ToBackwards", &BM_Transform<kwirlax::ToBackwards>)->Arg(k4KiB);
  benchmark::RegisterBenchmark("ToMixedCase", &BM_Transform<kwirlax::ToMixedCase>)->Arg(k4KiB);
  benchmark::RegisterBenchmark("ToLeet", &BM_Transform<kwirlax::ToLeet>)->Arg(k4KiB);
  benchmark::RegisterBenchmark("CopyInput", &BM_CopyString, false)->Arg(k4KiB);
  benchmark::RegisterBenchmark("CopyLeetOutput", &BM_CopyString, true)->Arg(k4KiB);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& times = reporter.times;
  const std::string small = "/" + std::to_string(k4KiB);
  const std::string large = "/" + std::to_string(k1MiB);
  const double copy = times["CopyWritten" + small];
  const double length = times["Strlen" + large];

  std::printf("\nthe command path, %ld bytes, against copying the %zu bytes it writes:\n", k4KiB,
              WrittenBytes(k4KiB));
  for (const auto& w : kWords) {
    const double ratio = times[w.word + small] / copy;
    std::printf("  %-12s %6.2fx  (target %.1fx: %s)\n", w.word, ratio, w.target,
                ratio <= w.target ? "met" : "missed");
  }
  std::printf("each kernel path alone, same floor:\n");
  for (const auto& w : kWords) {
    if (w.writer == nullptr) continue;
    for (const TransformPath path : kwirlax::kTransformPaths) {
      const std::string name = std::string(w.word) + "/" + kwirlax::PathName(path) + small;
      if (times.count(name)) std::printf("  %-20s %6.2fx\n", name.c_str(), times[name] / copy);
    }
  }
  std::printf("the command path, %ld bytes, against strlen of the text:\n", k1MiB);
  for (const auto& w : kWords) {
    const double ratio = times[w.word + large] / length;
    std::printf("  %-12s %6.2fx  (target %.1fx: %s)\n", w.word, ratio, kLongTextTarget,
                ratio <= kLongTextTarget ? "met" : "missed");
  }
  std::printf("the std::string transforms, %ld bytes, against copying into a new string:\n", k4KiB);
  const struct {
    const char* transform;
    const char* floor;
  } rows[] = {
      {"ToBackwards", "CopyInput"}, {"ToMixedCase", "CopyInput"}, {"ToLeet", "CopyLeetOutput"}};
  for (const auto& row : rows) {
    std::printf("  %-12s %6.2fx\n", row.transform,
                times[row.transform + small] / times[row.floor + small]);
  }
  benchmark::Shutdown();
  return 0;
}
