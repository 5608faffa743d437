// The transforms' paths, one per instruction set, from the narrowest, and the
// choice among them, made once per process by our own check of the processor.
#pragma once

#include <cstdint>

#include "transform/cpu_features.h"

namespace kwirlax {

// Scalar: byte by byte, for any processor. Sse2: 16 bytes at a time.
// Ssse3: the SSE2 kernels, except that leet, backwards and the leet size use
// byte shuffles.
// Avx2: the SSSE3 kernels, except that the text length, mixed case,
// backwards and the leet look-up take 32 bytes at a time.
enum class TransformPath : std::uint8_t { Scalar, Sse2, Ssse3, Avx2 };

inline constexpr TransformPath kTransformPaths[] = {TransformPath::Scalar, TransformPath::Sse2,
                                                    TransformPath::Ssse3, TransformPath::Avx2};

// A path that the processor or the build lacks is never taken: asked for, it
// gives the widest path at or below it that the processor has. So the widest
// of all, the writers' default, is the fastest that this processor runs.
inline constexpr TransformPath kWidestPath = TransformPath::Avx2;

// The widest path that this build has for a processor that reports these
// features; each path is taken only with every narrower one.
TransformPath WidestPathFor(const CpuFeatures& features);

// This processor's: WidestPathFor(ReadCpuFeatures()), read on first use.
TransformPath FastestPath();
// Compiled in and run by this processor: at or below FastestPath().
bool PathAvailable(TransformPath path);
// The path whose kernels the writers run when this one is asked for.
TransformPath PathTakenFor(TransformPath asked);
const char* PathName(TransformPath path);

}  // namespace kwirlax
