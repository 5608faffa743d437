// The SSSE3 path: the SSE2 kernels, except that leet, backwards and the leet
// size use byte shuffles. Only those three are its own.
#pragma once

#include "transform/kernel_set.h"

namespace kwirlax::detail::ssse3 {

LeetKernel Leet;
BackwardsKernel Backwards;
LeetSizeKernel LeetSize;
LeetOfPairsKernel LeetOfPairs;

}  // namespace kwirlax::detail::ssse3
