// The SSSE3 path: the SSE2 kernels, except that leet and backwards use byte
// shuffles. Only those two are its own.
#pragma once

#include "transform/kernel_set.h"

namespace kwirlax::detail::ssse3 {

LeetKernel Leet;
BackwardsKernel Backwards;
LeetOfPairsKernel LeetOfPairs;

}  // namespace kwirlax::detail::ssse3
