// The choice of path: one table of kernels for each path, and for each path
// asked for, the table of the widest available path at or below it, picked
// once per process. Compiled for any processor, as the run-time check must
// be.
#include "transform/kernels.h"

#include <algorithm>
#include <iterator>

#include "transform/kernel_set.h"
#include "transform/scalar/kernels.h"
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
// terminated text, leet, backwards, leet size.
constexpr KernelSet kScalarKernels = {
    scalar::TextLength, scalar::MixedCase, scalar::MixedCaseOfTerminated,
    scalar::Leet,       scalar::Backwards, scalar::LeetSize,
};

#if KWIRLAX_HAVE_X86_PATHS
namespace sse2 = detail::sse2;
namespace ssse3 = detail::ssse3;
namespace avx2 = detail::avx2;

constexpr KernelSet kSse2Kernels = {
    sse2::TextLength, sse2::MixedCase, sse2::MixedCaseOfTerminated,
    sse2::Leet,       sse2::Backwards, sse2::LeetSize,
};
// SSSE3 gains byte shuffles, which the text length and mixed case do not use.
constexpr KernelSet kSsse3Kernels = {
    sse2::TextLength, sse2::MixedCase,  sse2::MixedCaseOfTerminated,
    ssse3::Leet,      ssse3::Backwards, ssse3::LeetSize,
};
// AVX2 has no leet size of its own: it counts with the SSSE3 kernel.
constexpr KernelSet kAvx2Kernels = {
    avx2::TextLength, avx2::MixedCase, avx2::MixedCaseOfTerminated,
    avx2::Leet,       avx2::Backwards, ssse3::LeetSize,
};

// Every x86-64 has SSE2; a 32-bit x86 may not. Each wider set is taken only
// with the narrower ones, and AVX2 only where the system saves the 32-byte
// registers, which the check includes.
bool HasSse2() {
#if defined(__SSE2__) && defined(__x86_64__)
  return true;
#else
  return __builtin_cpu_supports("sse2");
#endif
}
#endif

constexpr std::size_t kPathCount = std::size(kTransformPaths);

constexpr bool PathsInOrder() {
  for (std::size_t path = 0; path < kPathCount; ++path) {
    if (static_cast<std::size_t>(kTransformPaths[path]) != path) return false;
  }
  return true;
}
static_assert(PathsInOrder(), "the paths are numbered from the narrowest, as listed");

// Indexed by TransformPath.
struct Dispatch {
  bool available[kPathCount];
  const KernelSet* kernels[kPathCount];
  TransformPath fastest;
};

Dispatch PickKernels() {
#if KWIRLAX_HAVE_X86_PATHS
  const bool sse2 = HasSse2();
  const bool ssse3 = sse2 && __builtin_cpu_supports("ssse3");
  const bool avx2 = ssse3 && __builtin_cpu_supports("avx2");
  const bool has[kPathCount] = {true, sse2, ssse3, avx2};
  const KernelSet* const own[kPathCount] = {&kScalarKernels, &kSse2Kernels, &kSsse3Kernels,
                                            &kAvx2Kernels};
#else
  const bool has[kPathCount] = {true, false, false, false};
  const KernelSet* const own[kPathCount] = {&kScalarKernels, nullptr, nullptr, nullptr};
#endif
  Dispatch dispatch{};
  for (std::size_t path = 0; path < kPathCount; ++path) {
    dispatch.available[path] = has[path];
    dispatch.kernels[path] = has[path] ? own[path] : dispatch.kernels[path - 1];
    if (has[path]) dispatch.fastest = kTransformPaths[path];
  }
  return dispatch;
}

// Both inlined into every entry point, so that a call costs the check that
// the choice is made, two loads and the call of the kernel.
__attribute__((always_inline)) inline const Dispatch& Chosen() {
  static const Dispatch dispatch = PickKernels();
  return dispatch;
}

// The path itself when the processor has it, else the next narrower one.
__attribute__((always_inline)) inline const KernelSet& KernelsFor(TransformPath path) {
  return *Chosen().kernels[static_cast<std::size_t>(path)];
}

}  // namespace

bool PathAvailable(TransformPath path) {
  return Chosen().available[static_cast<std::size_t>(path)];
}

TransformPath FastestPath() { return Chosen().fastest; }

const char* PathName(TransformPath path) {
  switch (path) {
    case TransformPath::Scalar:
      return "scalar";
    case TransformPath::Sse2:
      return "sse2";
    case TransformPath::Ssse3:
      return "ssse3";
    case TransformPath::Avx2:
      return "avx2";
  }
  return "?";
}

std::size_t TextLength(TransformPath path, const char* text, std::size_t bound) {
  return KernelsFor(path).textLength(text, bound);
}

std::size_t WriteMixedCase(TransformPath path, std::string_view text, char* out,
                           std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  KernelsFor(path).mixedCase(text, n, out);
  out[n] = '\0';
  return n;
}

std::size_t WriteMixedCaseOfTerminated(TransformPath path, const char* text, char* out,
                                       std::size_t capacity) {
  const std::size_t n = KernelsFor(path).mixedCaseOfTerminated(text, capacity - 1, out);
  out[n] = '\0';
  return n;
}

std::size_t WriteLeet(TransformPath path, std::string_view text, char* out, std::size_t capacity) {
  const std::size_t written = KernelsFor(path).leet(text, out, capacity - 1);
  out[written] = '\0';
  return written;
}

std::size_t WriteBackwards(TransformPath path, std::string_view text, char* out,
                           std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  KernelsFor(path).backwards(text, n, out);
  out[n] = '\0';
  return n;
}

std::size_t LeetSize(TransformPath path, std::string_view text) {
  return KernelsFor(path).leetSize(text);
}

}  // namespace kwirlax
