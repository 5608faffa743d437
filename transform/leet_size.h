// The size of a whole leet text, on each path: what the tests, the fuzzer and
// the benchmarks size a whole result by (tests/whole_results.h). The plug-in
// writes into fixed buffers and never asks, so these are a library of their
// own, kwirlax_leet_size, which the DLL does not link.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/path.h"

namespace kwirlax {

// The size of the whole leet text, u as 0xFB.
std::size_t LeetSize(std::string_view text, TransformPath path = kWidestPath);

namespace detail {

// The size of the whole leet text, as each path's kernel counts it.
using LeetSizeKernel = std::size_t(std::string_view text);

namespace sse2 {
LeetSizeKernel LeetSize;
}
namespace ssse3 {
LeetSizeKernel LeetSize;
}

}  // namespace detail
}  // namespace kwirlax
