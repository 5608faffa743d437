// The writers, over the kernels of the path chosen for this processor: one
// row per path, and the choice among them, made once per process by a check
// compiled for any x86, as the check must be that decides what else runs.
#include "transform/transform.h"

#include <algorithm>
#include <atomic>
#include <iterator>

#include "transform/code_page_writers.h"
#include "transform/kernel_set.h"
#include "transform/leet_table.h"
#include "transform/scalar/kernels.h"
#include "transform/scalar/pairs.h"
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS
#include "transform/avx2/kernels.h"
#include "transform/sse2/kernels.h"
#include "transform/ssse3/kernels.h"
#endif

namespace kwirlax {
namespace {

using detail::KernelSet;
namespace scalar = detail::scalar;

// In the order of KernelSet: text length, mixed case, mixed case of a
// terminated text, leet, backwards; then for the code pages, the ASCII
// prefix and the text length that says whether the text is ASCII; backwards
// by blocks in the code pages of marks; then the writers of a double-byte
// code page; then how much of a text leet writes, for UTF-8's cut; then
// UTF-8's backwards by blocks.
constexpr KernelSet kScalarKernels = {
    scalar::TextLength,       scalar::MixedCase,   scalar::MixedCaseOfTerminated, scalar::Leet,
    scalar::Backwards,        scalar::AsciiPrefix, scalar::TextLengthOfAscii,  // bytes
    scalar::NoMarksBlocks,                                                     // marks
    scalar::MixedCaseOfPairs, scalar::LeetOfPairs, scalar::BackwardsOfPairs,   // pairs
    scalar::LeetFit,                                                           // UTF-8 leet
    scalar::NoUtf8Blocks,                                                      // UTF-8 backwards
};

#if KWIRLAX_HAVE_X86_PATHS
namespace sse2 = detail::sse2;
namespace ssse3 = detail::ssse3;
namespace avx2 = detail::avx2;

constexpr KernelSet kSse2Kernels = {
    sse2::TextLength,       sse2::MixedCase,   sse2::MixedCaseOfTerminated, sse2::Leet,
    sse2::Backwards,        sse2::AsciiPrefix, sse2::TextLengthOfAscii,  // bytes
    scalar::NoMarksBlocks,                                               // marks
    sse2::MixedCaseOfPairs, sse2::LeetOfPairs, sse2::BackwardsOfPairs,   // pairs
    sse2::LeetFit,                                                       // UTF-8 leet
    scalar::NoUtf8Blocks,                                                // UTF-8 backwards
};
// SSSE3 gains byte shuffles, which the text length, mixed case and the
// ASCII prefix do not use.
constexpr KernelSet kSsse3Kernels = {
    sse2::TextLength,       sse2::MixedCase,    sse2::MixedCaseOfTerminated, ssse3::Leet,
    ssse3::Backwards,       sse2::AsciiPrefix,  sse2::TextLengthOfAscii,  // bytes
    ssse3::MarksBackwards,                                                // marks
    sse2::MixedCaseOfPairs, ssse3::LeetOfPairs, sse2::BackwardsOfPairs,   // pairs
    ssse3::LeetFit,                                                       // UTF-8 leet
    ssse3::Utf8Backwards,                                                 // UTF-8 backwards
};
constexpr KernelSet kAvx2Kernels = {
    avx2::TextLength,       avx2::MixedCase,    avx2::MixedCaseOfTerminated, avx2::Leet,
    avx2::Backwards,        avx2::AsciiPrefix,  avx2::TextLengthOfAscii,  // bytes
    avx2::MarksBackwards,                                                 // marks
    avx2::MixedCaseOfPairs, ssse3::LeetOfPairs, avx2::BackwardsOfPairs,   // pairs
    avx2::LeetFit,                                                        // UTF-8 leet
    avx2::Utf8Backwards,                                                  // UTF-8 backwards
};
constexpr const KernelSet* kSse2Path = &kSse2Kernels;
constexpr const KernelSet* kSsse3Path = &kSsse3Kernels;
constexpr const KernelSet* kAvx2Path = &kAvx2Kernels;
#else
constexpr const KernelSet* kSse2Path = nullptr;
constexpr const KernelSet* kSsse3Path = nullptr;
constexpr const KernelSet* kAvx2Path = nullptr;
#endif

constexpr bool Has(std::uint32_t reg, std::uint32_t bit) { return (reg & bit) != 0; }

bool RunsAnywhere(const CpuFeatures&) { return true; }
bool RunsSse2(const CpuFeatures& cpu) { return Has(cpu.leaf1Edx, cpu_bit::kSse2); }
bool RunsSsse3(const CpuFeatures& cpu) { return Has(cpu.leaf1Ecx, cpu_bit::kSsse3); }
// The 32-byte registers only where the system saves them too: elsewhere a
// thread switch would lose their upper halves (or the first use would fault).
bool RunsAvx2(const CpuFeatures& cpu) {
  return cpu.maxLeaf >= 7 && Has(cpu.leaf7Ebx, cpu_bit::kAvx2) &&
         Has(cpu.leaf1Ecx, cpu_bit::kAvx) && Has(cpu.leaf1Ecx, cpu_bit::kOsXsave) &&
         (cpu.xcr0 & cpu_bit::kXmmAndYmmState) == cpu_bit::kXmmAndYmmState;
}

struct PathRow {
  TransformPath path;
  const char* name;
  // Whether a processor with these features runs the path's own instructions.
  bool (*runs)(const CpuFeatures&);
  const KernelSet* kernels;  // null when the build leaves the path out
};

// From the narrowest: a new instruction set is its folder, its row and its
// sources in the build.
constexpr PathRow kPathRows[] = {
    {TransformPath::Scalar, "scalar", RunsAnywhere, &kScalarKernels},
    {TransformPath::Sse2, "sse2", RunsSse2, kSse2Path},
    {TransformPath::Ssse3, "ssse3", RunsSsse3, kSsse3Path},
    {TransformPath::Avx2, "avx2", RunsAvx2, kAvx2Path},
};

constexpr bool RowsFollowThePaths() {
  if (std::size(kPathRows) != std::size(kTransformPaths)) return false;
  for (std::size_t i = 0; i < std::size(kPathRows); ++i) {
    if (kPathRows[i].path != kTransformPaths[i] || static_cast<std::size_t>(kPathRows[i].path) != i)
      return false;
  }
  return kPathRows[std::size(kPathRows) - 1].path == kWidestPath;
}
static_assert(RowsFollowThePaths(), "one row per path, numbered from the narrowest");

}  // namespace

extern "C" {
// The choice, as the count of paths that the processor takes (the widest's
// number and 1): set on first use by each thread that finds none yet, all to
// the same value, so no lock and no guarded static (whose guard would need
// the language run-time) is needed. None is 0, so that it lies in the
// zeroed data, which the image's file does not hold.
std::atomic<std::uint8_t> KwirlaxChosenPath{0};
}

namespace detail {

// Out of line, as the first call alone runs it; named outside the anonymous
// namespace, so that an image's map lists it.
__attribute__((noinline)) std::uint8_t ChoosePath() {
  const auto taken =
      static_cast<std::uint8_t>(static_cast<unsigned>(WidestPathFor(ReadCpuFeatures())) + 1);
  KwirlaxChosenPath.store(taken, std::memory_order_relaxed);
  return taken;
}

}  // namespace detail

namespace {

// The count of paths that the processor takes.
__attribute__((always_inline)) inline std::uint8_t PathsTaken() {
  const std::uint8_t taken = KwirlaxChosenPath.load(std::memory_order_relaxed);
  return __builtin_expect(taken != 0, 1) ? taken : detail::ChoosePath();
}

// Inlined into every writer, so that a call costs a load, a compare and the
// call of the kernel: the path itself when the processor has it, else the
// widest below it that it has. PathTakenFor tells the tests the same row.
__attribute__((always_inline)) inline const PathRow& RowFor(TransformPath path) {
  const auto asked = static_cast<std::uint8_t>(path);
  const std::uint8_t taken = PathsTaken();
  return kPathRows[asked < taken ? asked : taken - 1];
}

__attribute__((always_inline)) inline const KernelSet& KernelsFor(TransformPath path) {
  return *RowFor(path).kernels;
}

}  // namespace

TransformPath WidestPathFor(const CpuFeatures& features) {
  TransformPath widest = TransformPath::Scalar;
  for (const PathRow& row : kPathRows) {
    if (row.kernels == nullptr || !row.runs(features)) break;
    widest = row.path;
  }
  return widest;
}

TransformPath FastestPath() { return static_cast<TransformPath>(PathsTaken() - 1); }

bool PathAvailable(TransformPath path) { return path <= FastestPath(); }

TransformPath PathTakenFor(TransformPath asked) { return RowFor(asked).path; }

const char* PathName(TransformPath path) {
  const auto index = static_cast<std::size_t>(path);
  return index < std::size(kPathRows) ? kPathRows[index].name : "?";
}

std::size_t WriteMixedCase(std::string_view text, char* out, std::size_t capacity,
                           TransformPath path) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  KernelsFor(path).mixedCase(text, n, out);
  out[n] = '\0';
  return n;
}

std::size_t WriteMixedCaseOfTerminated(const char* text, char* out, std::size_t capacity,
                                       TransformPath path) {
  const std::size_t n = KernelsFor(path).mixedCaseOfTerminated(text, capacity - 1, out);
  out[n] = '\0';
  return n;
}

std::size_t WriteLeet(std::string_view text, char* out, std::size_t capacity, TransformPath path) {
  const std::size_t written =
      KernelsFor(path).leet(text, out, capacity - 1, leet::UForm::Circumflex);
  out[written] = '\0';
  return written;
}

std::size_t WriteBackwards(std::string_view text, char* out, std::size_t capacity,
                           TransformPath path) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  KernelsFor(path).backwards(text, n, out);
  out[n] = '\0';
  return n;
}

std::size_t TextLength(const char* text, std::size_t bound, TransformPath path) {
  return KernelsFor(path).textLength(text, bound);
}

std::size_t TextLengthOfAscii(const char* text, std::size_t bound, bool& ascii, bool seeCr,
                              TransformPath path) {
  return KernelsFor(path).textLengthOfAscii(text, bound, ascii, seeCr);
}

// Each hands the code page to its writer over the kernels, which asks the
// page's form once (code_page_writers.h).
std::size_t WriteMixedCase(const CodePage& page, std::string_view text, char* out,
                           std::size_t capacity, TransformPath path) {
  const std::size_t n =
      detail::MixedCaseInCodePage(KernelsFor(path), page, text, out, capacity - 1);
  out[n] = '\0';
  return n;
}

std::size_t WriteMixedCaseOfTerminated(const CodePage& page, const char* text, char* out,
                                       std::size_t capacity, TransformPath path) {
  const std::size_t n =
      detail::MixedCaseOfTerminatedInCodePage(KernelsFor(path), page, text, out, capacity - 1);
  out[n] = '\0';
  return n;
}

std::size_t WriteLeet(const CodePage& page, std::string_view text, char* out, std::size_t capacity,
                      TransformPath path) {
  const std::size_t n = detail::LeetInCodePage(KernelsFor(path), page, text, out, capacity - 1);
  out[n] = '\0';
  return n;
}

std::size_t WriteLeetOfTerminated(const CodePage& page, const char* text, char* out,
                                  std::size_t capacity, TransformPath path) {
  const std::size_t n =
      detail::LeetOfTerminatedInCodePage(KernelsFor(path), page, text, out, capacity - 1);
  out[n] = '\0';
  return n;
}

std::size_t WriteBackwards(const CodePage& page, std::string_view text, char* out,
                           std::size_t capacity, TransformPath path) {
  const std::size_t n =
      detail::BackwardsInCodePage(KernelsFor(path), page, text, out, capacity - 1);
  out[n] = '\0';
  return n;
}

std::size_t WriteBackwardsOfTerminated(const CodePage& page, const char* text, char* out,
                                       std::size_t capacity, TransformPath path) {
  const std::size_t n =
      detail::BackwardsOfTerminatedInCodePage(KernelsFor(path), page, text, out, capacity - 1);
  out[n] = '\0';
  return n;
}

bool LeetBeginsWithSlash(std::string_view text) { return leet::BeginsWithSlash(text); }

}  // namespace kwirlax
