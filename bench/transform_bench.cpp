// The command path and the transforms against the floor of what any of them
// must do, each ratio taken within this run and printed at the end:
// - each command word on a 4 KiB text into the host's buffer (HandleCommand,
//   no toast), and each kernel path on its own, against a plain copy of as
//   many bytes as the command writes;
// - each command word on a 1 MiB text against strlen of that text;
// - the std::string transforms against copying the same number of bytes into
//   a new string;
// - the command path in the code pages of other systems: ASCII text under a
//   double-byte code page against the same under Windows-1252, Japanese and
//   Chinese text against the byte-by-byte path on ASCII text, a text 100
//   times the host's buffer against one that just fills it, and backwards
//   in UTF-8 on chat with emoji and on Hindi against ASCII in 1252;
// - backwards of a NUL-terminated text in the code pages of marks, on each
//   path, against the same on ASCII under Windows-1252 on that path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/marks_text.h"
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
    benchmark::DoNotOptimize(kwirlax::HandleCommand(word, text.c_str(), 0, result.data(),
                                                    result.size(), kwirlax::kWindows1252));
    benchmark::ClobberMemory();
  }
  state.counters["allocs/call"] =
      static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}

// The texts by kind: ascii (SampleText), the script of a double-byte code
// page (japanese, chinese, korean or script), ASCII with one character of
// the script in every 40 bytes (sprinkled), or UTF-8 chat with emoji, in
// Hindi or in accented Latin (emoji, hindi, latin).
std::string TextOf(const std::string& kind, unsigned page, std::size_t size) {
  if (kind == "ascii") return SampleText(size);
  if (kind == "sprinkled") return kwirlax::bench::SprinkledText(size, page);
  if (kind == "emoji" || kind == "hindi") return kwirlax::bench::Utf8Text(size, kind == "hindi");
  if (kind == "latin") return kwirlax::bench::LatinText(size);
  return kwirlax::bench::ScriptText(size, page);
}

// The command in a code page, on a text of the given kind and size.
void BM_CommandIn(benchmark::State& state, const char* word, unsigned page, const char* kind) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::string text = TextOf(kind, page, size);
  const kwirlax::CodePage codePage = kwirlax::bench::BenchCodePage(page);
  std::vector<char> result(kwirlax::kResultCapacity);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        kwirlax::HandleCommand(word, text.c_str(), 0, result.data(), result.size(), codePage));
    benchmark::ClobberMemory();
  }
}

std::string CodePageRun(const char* word, unsigned page, const char* kind) {
  return "in" + std::to_string(page) + "/" + kind + word;
}

using Writer = std::size_t (*)(std::string_view, char*, std::size_t, TransformPath);

// The writers that the command path takes in a code page, on one path.
using PageWriter = std::size_t (*)(const kwirlax::CodePage&, const char*, char*, std::size_t,
                                   TransformPath);

void BM_PageWriter(benchmark::State& state, PageWriter write, unsigned page, const char* kind,
                   TransformPath path) {
  const std::string text = TextOf(kind, page, static_cast<std::size_t>(state.range(0)));
  const kwirlax::CodePage codePage = kwirlax::bench::BenchCodePage(page);
  std::vector<char> result(kwirlax::kResultCapacity);
  for (auto _ : state) {
    benchmark::DoNotOptimize(write(codePage, text.c_str(), result.data(), result.size(), path));
    benchmark::ClobberMemory();
  }
}

std::string PageWriterRun(const char* word, unsigned page, const char* kind, TransformPath path) {
  return "in" + std::to_string(page) + "/" + kind + word + "/" + kwirlax::PathName(path);
}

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

// Backwards of a NUL-terminated text into the host's buffer in a code page
// of marks on its own text ("script"), on ASCII with a letter of it every 40
// bytes ("sparse"), or in 1252 on ASCII ("ascii").
void BM_MarksBackwards(benchmark::State& state, unsigned page, const char* kind,
                       TransformPath path) {
  const std::size_t size = static_cast<std::size_t>(state.range(0));
  const std::string which = kind;
  const std::string text = which == "ascii"
                               ? SampleText(size)
                               : kwirlax::bench::MarksText(page, size, which == "sparse");
  const kwirlax::CodePage codePage =
      which == "ascii" ? kwirlax::kWindows1252 : kwirlax::DescribeCodePage(page, nullptr, 0, "");
  std::vector<char> result(kwirlax::kResultCapacity);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kwirlax::WriteBackwardsOfTerminated(
        codePage, text.c_str(), result.data(), result.size(), path));
    benchmark::ClobberMemory();
  }
}

std::string MarksRun(unsigned page, const char* kind, TransformPath path) {
  return "marks/xbackwards/" + std::to_string(page) + "/" + kind + "/" + kwirlax::PathName(path);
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

const char* const kMainWords[] = {"/xbackwards", "/xmixed", "/xleet"};
// The same, as the writers of a code page that each takes, and the bound
// of each on the double-byte texts against 1252's ASCII on the same path.
const struct {
  const char* word;
  PageWriter writer;
  double bound;
} kPageWriters[] = {{"/xbackwards", &kwirlax::WriteBackwardsOfTerminated, 3},
                    {"/xmixed", &kwirlax::WriteMixedCaseOfTerminated, 1.5},
                    {"/xleet", &kwirlax::WriteLeetOfTerminated, 1.5}};
// The double-byte texts: each script, and ASCII with a character of it in
// every 40 bytes.
const struct {
  unsigned page;
  const char* kind;
} kPairRuns[] = {{932, "script"},    {936, "script"},    {949, "script"},
                 {932, "sprinkled"}, {936, "sprinkled"}, {949, "sprinkled"}};
// The code pages and texts of the bound on a text 100 times the buffer.
const struct {
  unsigned page;
  const char* kind;
} kCutRuns[] = {{1252, "ascii"},    {1251, "ascii"}, {932, "ascii"},     {932, "japanese"},
                {936, "chinese"},   {949, "korean"}, {932, "sprinkled"}, {936, "sprinkled"},
                {949, "sprinkled"}, {65001, "ascii"}};
constexpr long kFills = 4095;  // a text that just fills the host's buffer
constexpr long kHundredTimes = 100 * 4096;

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
  for (const char* word : kMainWords) {
    benchmark::RegisterBenchmark(CodePageRun(word, 932, "ascii").c_str(), &BM_CommandIn, word, 932,
                                 "ascii")
        ->Arg(k4KiB);
    for (const auto& run : kCutRuns) {
      benchmark::RegisterBenchmark(CodePageRun(word, run.page, run.kind).c_str(), &BM_CommandIn,
                                   word, run.page, run.kind)
          ->Arg(kFills)
          ->Arg(kHundredTimes);
    }
    benchmark::RegisterBenchmark(CodePageRun(word, 932, "japanese").c_str(), &BM_CommandIn, word,
                                 932, "japanese")
        ->Arg(k4KiB);
    benchmark::RegisterBenchmark(CodePageRun(word, 936, "chinese").c_str(), &BM_CommandIn, word,
                                 936, "chinese")
        ->Arg(k4KiB);
  }
  for (const char* kind : {"emoji", "hindi", "latin", "sprinkled"}) {
    benchmark::RegisterBenchmark(CodePageRun("/xbackwards", 65001, kind).c_str(), &BM_CommandIn,
                                 "/xbackwards", 65001, kind)
        ->Arg(k4KiB);
  }
  for (const TransformPath path : kwirlax::kTransformPaths) {
    if (!kwirlax::PathAvailable(path)) continue;
    benchmark::RegisterBenchmark(MarksRun(1252, "ascii", path).c_str(), &BM_MarksBackwards, 1252,
                                 "ascii", path)
        ->Arg(k4KiB);
    for (const unsigned page : kwirlax::bench::kMarksPages) {
      for (const char* kind : {"script", "sparse"}) {
        benchmark::RegisterBenchmark(MarksRun(page, kind, path).c_str(), &BM_MarksBackwards, page,
                                     kind, path)
            ->Arg(k4KiB);
      }
    }
  }
  for (const auto& w : kPageWriters) {
    for (const TransformPath path : kwirlax::kTransformPaths) {
      if (!kwirlax::PathAvailable(path)) continue;
      benchmark::RegisterBenchmark(PageWriterRun(w.word, 1252, "ascii", path).c_str(),
                                   &BM_PageWriter, w.writer, 1252, "ascii", path)
          ->Arg(k4KiB);
      for (const auto& run : kPairRuns) {
        benchmark::RegisterBenchmark(PageWriterRun(w.word, run.page, run.kind, path).c_str(),
                                     &BM_PageWriter, w.writer, run.page, run.kind, path)
            ->Arg(k4KiB);
      }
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
  std::printf(
      "in other code pages, %ld bytes: ASCII text under 932 against the same under 1252"
      " (target 1.1x), and Japanese (932) and Chinese (936) text against the"
      " byte-by-byte path on ASCII text (target 1.5x):\n",
      k4KiB);
  for (const char* word : kMainWords) {
    const double scalar = times[std::string(word) + "/scalar" + small];
    std::printf("  %-12s ascii %5.2fx   japanese %5.2fx   chinese %5.2fx\n", word,
                times[CodePageRun(word, 932, "ascii") + small] / times[word + small],
                times[CodePageRun(word, 932, "japanese") + small] / scalar,
                times[CodePageRun(word, 936, "chinese") + small] / scalar);
  }
  std::printf(
      "backwards in UTF-8 by clusters, %ld bytes of chat with emoji and of Hindi, against"
      " ASCII in 1252:\n  /xbackwards  emoji %5.2fx   hindi %5.2fx\n",
      k4KiB,
      times[CodePageRun("/xbackwards", 65001, "emoji") + small] / times["/xbackwards" + small],
      times[CodePageRun("/xbackwards", 65001, "hindi") + small] / times["/xbackwards" + small]);
  std::printf(
      "backwards in the code pages of marks, %ld bytes, against the same on ASCII under 1252"
      " on the same path (its script's text / ASCII with a letter of it every 40 bytes; the"
      " byte loop's on the script in brackets):\n",
      k4KiB);
  for (const TransformPath path : kwirlax::kTransformPaths) {
    const std::string base = MarksRun(1252, "ascii", path) + small;
    if (!times.count(base)) continue;
    std::printf("  %-6s 1252 %6.0f ns:", kwirlax::PathName(path), times[base]);
    for (const unsigned page : kwirlax::bench::kMarksPages) {
      std::printf(" %u %.1f/%.1f (%.0f)", page,
                  times[MarksRun(page, "script", path) + small] / times[base],
                  times[MarksRun(page, "sparse", path) + small] / times[base],
                  times[MarksRun(page, "script", TransformPath::Scalar) + small] / times[base]);
    }
    std::printf("\n");
  }
  std::printf(
      "a text 100 times the buffer against one that just fills it (target 1.2x; backwards"
      " reads the whole text to find its end):\n");
  for (const char* word : kMainWords) {
    std::printf("  %-12s", word);
    for (const auto& run : kCutRuns) {
      const std::string name = CodePageRun(word, run.page, run.kind);
      std::printf(" %u %s %5.2fx", run.page, run.kind,
                  times[name + "/" + std::to_string(kHundredTimes)] /
                      times[name + "/" + std::to_string(kFills)]);
    }
    std::printf("\n");
  }
  std::printf(
      "double-byte code pages, %ld bytes, each path, against the same writer on ASCII under"
      " 1252 on that path (bound: mixed case and leet 1.5x, backwards 3x; the byte loop's"
      " figure beside), then SSE2 against AVX2 (bound 2x for mixed case and leet):\n",
      k4KiB);
  for (const auto& w : kPageWriters) {
    for (const auto& run : kPairRuns) {
      std::printf("  %-12s %u %-9s", w.word, run.page, run.kind);
      for (const TransformPath path : kwirlax::kTransformPaths) {
        const std::string name = PageWriterRun(w.word, run.page, run.kind, path) + small;
        if (!times.count(name)) continue;
        const double ratio =
            times[name] / times[PageWriterRun(w.word, 1252, "ascii", path) + small];
        std::printf(" %s %5.2fx%s", kwirlax::PathName(path), ratio,
                    path == TransformPath::Scalar || ratio <= w.bound ? "" : " (over)");
      }
      const std::string sse2 =
          PageWriterRun(w.word, run.page, run.kind, TransformPath::Sse2) + small;
      const std::string avx2 =
          PageWriterRun(w.word, run.page, run.kind, TransformPath::Avx2) + small;
      if (times.count(avx2)) std::printf("   sse2/avx2 %5.2fx", times[sse2] / times[avx2]);
      std::printf("\n");
    }
  }
  return 0;
}
