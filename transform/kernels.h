// The transforms' kernels, one set per instruction set, each callable on its
// own so that tests and fuzzers can run every path on the same input and
// compare them. Production code goes through transform.h, which takes the
// fastest path that the processor has.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax {

// Scalar: byte by byte, for any processor. Sse2: 16 bytes at a time.
// Ssse3: the SSE2 kernels, except that leet, backwards and the leet size use
// byte shuffles.
// Avx2: the SSSE3 kernels, except that the text length, mixed case,
// backwards and the leet look-up take 32 bytes at a time.
enum class TransformPath { Scalar, Sse2, Ssse3, Avx2 };

inline constexpr TransformPath kTransformPaths[] = {TransformPath::Scalar, TransformPath::Sse2,
                                                    TransformPath::Ssse3, TransformPath::Avx2};

// Compiled in and supported by the processor this runs on. A path that is
// not available is never taken: the kernels below fall back to the next
// smaller one.
bool PathAvailable(TransformPath path);
TransformPath FastestPath();
const char* PathName(TransformPath path);

// The length of a NUL-terminated text, or bound when it is longer. Reads no
// page that holds none of the text's bytes.
std::size_t TextLength(TransformPath path, const char* text, std::size_t bound);

// The bounded writers: at most capacity - 1 bytes (capacity >= 1) of the
// effect's result followed by a NUL, exactly the start of the whole result.
// Nothing past the NUL is written. Each returns the bytes before the NUL, and
// its work is bounded by the capacity, not by the text.
std::size_t WriteMixedCase(TransformPath path, std::string_view text, char* out,
                           std::size_t capacity);
// The same on a NUL-terminated text, in one pass: it is read up to its NUL
// or capacity - 1 bytes, whichever comes first (a block may read past the
// NUL, but never into a page that holds none of the text).
std::size_t WriteMixedCaseOfTerminated(TransformPath path, const char* text, char* out,
                                       std::size_t capacity);
std::size_t WriteLeet(TransformPath path, std::string_view text, char* out, std::size_t capacity);
// The last capacity - 1 bytes of the text, reversed: the start of the whole
// reversed text.
std::size_t WriteBackwards(TransformPath path, std::string_view text, char* out,
                           std::size_t capacity);

// The size of the whole leet text.
std::size_t LeetSize(TransformPath path, std::string_view text);

}  // namespace kwirlax
