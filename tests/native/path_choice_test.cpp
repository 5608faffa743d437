// Which path a processor gets: the decision over the registers that cpuid
// and xgetbv report, on the reports of processors that this one is not,
// each bit written here from the processor manuals' numbering; and on this
// processor, against the compiler's own check of the same features.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/compilers_path_check.h"
#include "transform/path.h"
#include "transform/vector_paths.h"

namespace kwirlax {
namespace {

// cpuid leaf 1, edx.
constexpr std::uint32_t kMmxBit = 1u << 23, kSseBit = 1u << 25, kSse2Bit = 1u << 26;
// cpuid leaf 1, ecx.
constexpr std::uint32_t kSse3Bit = 1u << 0, kSsse3Bit = 1u << 9, kSse41Bit = 1u << 19,
                        kXsaveBit = 1u << 26, kOsXsaveBit = 1u << 27, kAvxBit = 1u << 28;
// cpuid leaf 7, ebx.
constexpr std::uint32_t kAvx2Bit = 1u << 5;
// XCR0: x87, SSE (the XMM registers) and AVX (the upper halves of the YMM ones).
constexpr std::uint64_t kX87State = 1, kSseState = 2, kAvxState = 4;

constexpr std::uint32_t kUpToSse = kMmxBit | kSseBit;
constexpr std::uint32_t kUpToSse2 = kUpToSse | kSse2Bit;
constexpr std::uint32_t kUpToSsse3 = kSse3Bit | kSsse3Bit | kSse41Bit;
constexpr std::uint32_t kUpToAvx = kUpToSsse3 | kOsXsaveBit | kAvxBit;
constexpr std::uint64_t kSavesYmm = kX87State | kSseState | kAvxState;

struct ProcessorCase {
  const char* processor;
  CpuFeatures features;  // maxLeaf, leaf1Ecx, leaf1Edx, leaf7Ebx, xcr0
  TransformPath widest;
};

const ProcessorCase kProcessors[] = {
    {"no cpuid at all", {0, 0, 0, 0, 0}, TransformPath::Scalar},
    {"no SSE2, a 32-bit processor of before 2001", {2, 0, kUpToSse, 0, 0}, TransformPath::Scalar},
    {"SSE2 only", {2, 0, kUpToSse2, 0, 0}, TransformPath::Sse2},
    {"SSE3 without SSSE3", {5, kSse3Bit, kUpToSse2, 0, 0}, TransformPath::Sse2},
    {"SSSE3 without SSE2", {5, kUpToSsse3, kUpToSse, 0, 0}, TransformPath::Scalar},
    {"SSSE3 without AVX2", {11, kUpToSsse3, kUpToSse2, 0, 0}, TransformPath::Ssse3},
    {"AVX without AVX2", {13, kUpToAvx, kUpToSse2, 0, kSavesYmm}, TransformPath::Ssse3},
    {"AVX2, the system not saving the YMM registers",
     {13, kUpToAvx, kUpToSse2, kAvx2Bit, kX87State | kSseState},
     TransformPath::Ssse3},
    {"AVX2, the system not using xgetbv",
     {13, kUpToAvx & ~kOsXsaveBit, kUpToSse2, kAvx2Bit, 0},
     TransformPath::Ssse3},
    {"AVX2 without AVX",
     {13, kUpToSsse3 | kOsXsaveBit, kUpToSse2, kAvx2Bit, kSavesYmm},
     TransformPath::Ssse3},
    {"AVX2 reported in a leaf past the highest",
     {6, kUpToAvx, kUpToSse2, kAvx2Bit, kSavesYmm},
     TransformPath::Ssse3},
    {"AVX2 in leaf 7, the highest",
     {7, kUpToAvx, kUpToSse2, kAvx2Bit, kSavesYmm},
     TransformPath::Avx2},
    {"AVX2 without SSSE3",
     {13, kUpToAvx & ~kSsse3Bit, kUpToSse2, kAvx2Bit, kSavesYmm},
     TransformPath::Sse2},
    {"everything", {13, kUpToAvx, kUpToSse2, kAvx2Bit, kSavesYmm}, TransformPath::Avx2},
};

TEST(PathChoice, EachProcessorGetsTheWidestPathThatItAndItsSystemRun) {
  for (const ProcessorCase& c : kProcessors) {
#if KWIRLAX_HAVE_X86_PATHS
    const TransformPath expected = c.widest;
#else
    const TransformPath expected = TransformPath::Scalar;  // the build has no other
#endif
    EXPECT_EQ(WidestPathFor(c.features), expected) << c.processor;
  }
}

// xgetbv runs only where the system has turned XSAVE on: where the processor
// has XSAVE and the system has not (Windows XP), it is an illegal instruction.
TEST(PathChoice, XgetbvRunsOnlyWhereTheSystemUsesIt) {
  const struct {
    const char* processor;
    std::uint32_t leaf1Ecx;
    bool readsXcr0;
  } kCases[] = {
      {"no XSAVE", kUpToSsse3, false},
      {"XSAVE, the system not using it", kUpToSsse3 | kXsaveBit | kAvxBit, false},
      {"XSAVE, the system using it", kUpToSsse3 | kXsaveBit | kOsXsaveBit | kAvxBit, true},
      {"the system's bit alone", kOsXsaveBit, true},
      {"every bit but the system's", ~kOsXsaveBit, false},
      {"every bit", ~0u, true},
  };
  for (const auto& c : kCases) EXPECT_EQ(MayReadXcr0(c.leaf1Ecx), c.readsXcr0) << c.processor;
}

TEST(PathChoice, ThisProcessorGetsTheWidestPathThatTheCompilersCheckFinds) {
  EXPECT_EQ(PathName(FastestPath()), std::string(PathName(testing::WidestByTheCompilersCheck())));
  for (const TransformPath path : kTransformPaths) {
    EXPECT_EQ(PathAvailable(path), path <= testing::WidestByTheCompilersCheck()) << PathName(path);
  }
}

// The writers' own choice of row, on each emulated processor too: a path that
// the processor lacks gives the widest below it that it has, never a
// narrower one.
TEST(PathChoice, EachPathAskedTakesTheWidestAtOrBelowItThatThisProcessorRuns) {
  const TransformPath widest = testing::WidestByTheCompilersCheck();
  for (const TransformPath asked : kTransformPaths) {
    EXPECT_EQ(PathName(PathTakenFor(asked)), std::string(PathName(std::min(asked, widest))))
        << "asked " << PathName(asked);
  }
}

}  // namespace
}  // namespace kwirlax
