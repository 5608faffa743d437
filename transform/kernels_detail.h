// What the kernel files share: the byte-by-byte kernels, which the vector
// kernels finish with, and the vector kernels that the dispatch picks from.
#pragma once

#include <cstddef>
#include <string_view>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(KWIRLAX_NO_SSE2)
#define KWIRLAX_HAVE_X86_PATHS 1
#endif

namespace kwirlax::detail {

// Mixed case of text[from, n) into out[from, n); parity is that of the
// letters in text[0, from).
void MixedCaseScalar(std::string_view text, std::size_t from, std::size_t n, char* out,
                     unsigned parity);
// The same on a NUL-terminated text from from, up to its NUL or bound;
// parity moves on. Returns where it stopped.
std::size_t MixedCaseTerminatedScalar(const char* text, std::size_t from, std::size_t bound,
                                      char* out, unsigned& parity);
// Leet of text[from, ...) into out[pos, limit), stopping when either ends.
// Returns the new position in out.
std::size_t LeetScalar(std::string_view text, std::size_t from, char* out, std::size_t pos,
                       std::size_t limit);
// out[j] = text[size - 1 - j] for j in [from, n).
void BackwardsScalar(std::string_view text, std::size_t from, std::size_t n, char* out);
// The leet size of text[from, ...).
std::size_t LeetSizeScalar(std::string_view text, std::size_t from);
std::size_t TextLengthScalar(const char* text, std::size_t bound);

#if KWIRLAX_HAVE_X86_PATHS
bool HasSse2();
bool HasSsse3();
bool HasAvx2();

// Each does whole blocks, then finishes byte by byte; none writes the NUL.
std::size_t TextLengthSse2(const char* text, std::size_t bound);
std::size_t TextLengthAvx2(const char* text, std::size_t bound);
void MixedCaseSse2(std::string_view text, std::size_t n, char* out);
void MixedCaseAvx2(std::string_view text, std::size_t n, char* out);
// Each returns the bytes written, up to the NUL or bound.
std::size_t MixedCaseTerminatedSse2(const char* text, std::size_t bound, char* out);
std::size_t MixedCaseTerminatedAvx2(const char* text, std::size_t bound, char* out);
std::size_t LeetSse2(std::string_view text, char* out, std::size_t limit);
std::size_t LeetSsse3(std::string_view text, char* out, std::size_t limit);
std::size_t LeetAvx2(std::string_view text, char* out, std::size_t limit);
void BackwardsSse2(std::string_view text, std::size_t n, char* out);
void BackwardsSsse3(std::string_view text, std::size_t n, char* out);
void BackwardsAvx2(std::string_view text, std::size_t n, char* out);
std::size_t LeetSizeSse2(std::string_view text);
std::size_t LeetSizeSsse3(std::string_view text);
#endif

}  // namespace kwirlax::detail
