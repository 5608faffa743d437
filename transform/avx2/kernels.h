// The AVX2 path: the SSSE3 kernels, except that the text length, mixed case,
// backwards and the leet look-up take 32 bytes at a time. The leet size is
// the SSSE3 kernel's.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax::detail::avx2 {

std::size_t TextLength(const char* text, std::size_t bound);
void MixedCase(std::string_view text, std::size_t n, char* out);
std::size_t MixedCaseOfTerminated(const char* text, std::size_t bound, char* out);
std::size_t Leet(std::string_view text, char* out, std::size_t limit);
void Backwards(std::string_view text, std::size_t n, char* out);

}  // namespace kwirlax::detail::avx2
