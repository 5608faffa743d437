// The SSSE3 path: the SSE2 kernels, except that leet, backwards and
// backwards in the code pages of marks use byte shuffles. Only those three
// are its own.
#pragma once

#include "transform/kernel_set.h"

namespace kwirlax::detail::ssse3 {

LeetKernel Leet;
LeetFitKernel LeetFit;
BackwardsKernel Backwards;
MarksBackwardsKernel MarksBackwards;
Utf8BackwardsKernel Utf8Backwards;
LeetOfPairsKernel LeetOfPairs;

}  // namespace kwirlax::detail::ssse3
