// The SSE2 path: 16 bytes at a time, SSE2 only.
#pragma once

#include "transform/kernel_set.h"

namespace kwirlax::detail::sse2 {

TextLengthKernel TextLength;
MixedCaseKernel MixedCase;
MixedCaseOfTerminatedKernel MixedCaseOfTerminated;
LeetKernel Leet;
LeetFitKernel LeetFit;
BackwardsKernel Backwards;
AsciiPrefixKernel AsciiPrefix;
TextLengthOfAsciiKernel TextLengthOfAscii;
MixedCaseOfPairsKernel MixedCaseOfPairs;
LeetOfPairsKernel LeetOfPairs;
BackwardsOfPairsKernel BackwardsOfPairs;

}  // namespace kwirlax::detail::sse2
