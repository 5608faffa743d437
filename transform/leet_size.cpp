// The leet size's own table of kernels, one a path, in the order of the
// paths: the path taken is the writers' (PathTakenFor), so that a path that
// the processor lacks counts on its fall-back.
#include "transform/leet_size.h"

#include <iterator>

#include "transform/leet_table.h"
#include "transform/vector_paths.h"

namespace kwirlax {
namespace {

std::size_t ScalarLeetSize(std::string_view text) { return leet::SizeFrom(text); }

#if KWIRLAX_HAVE_X86_PATHS
// AVX2 has no leet size of its own: it counts with the SSSE3 kernel.
constexpr detail::LeetSizeKernel* kLeetSizeKernels[] = {
    ScalarLeetSize, detail::sse2::LeetSize, detail::ssse3::LeetSize, detail::ssse3::LeetSize};
#else
constexpr detail::LeetSizeKernel* kLeetSizeKernels[] = {ScalarLeetSize, ScalarLeetSize,
                                                        ScalarLeetSize, ScalarLeetSize};
#endif
static_assert(std::size(kLeetSizeKernels) == std::size(kTransformPaths), "one kernel a path");

}  // namespace

std::size_t LeetSize(std::string_view text, TransformPath path) {
  return kLeetSizeKernels[static_cast<std::size_t>(PathTakenFor(path))](text);
}

}  // namespace kwirlax
