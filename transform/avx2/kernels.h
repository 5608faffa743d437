// The AVX2 path: the SSSE3 kernels, except that the text length, mixed case,
// backwards (in the code pages of marks too, and over plain UTF-8 blocks)
// and the leet look-up take 32 bytes at a time. The leet size is the SSSE3
// kernel's.
#pragma once

#include "transform/kernel_set.h"

namespace kwirlax::detail::avx2 {

TextLengthKernel TextLength;
MixedCaseKernel MixedCase;
MixedCaseOfTerminatedKernel MixedCaseOfTerminated;
LeetKernel Leet;
LeetFitKernel LeetFit;
BackwardsKernel Backwards;
AsciiPrefixKernel AsciiPrefix;
TextLengthOfAsciiKernel TextLengthOfAscii;
MarksBackwardsKernel MarksBackwards;
MixedCaseOfPairsKernel MixedCaseOfPairs;
BackwardsOfPairsKernel BackwardsOfPairs;
Utf8BackwardsKernel Utf8Backwards;

}  // namespace kwirlax::detail::avx2
