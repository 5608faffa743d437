// The SSE2 path: 16 bytes at a time, SSE2 only.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax::detail::sse2 {

std::size_t TextLength(const char* text, std::size_t bound);
void MixedCase(std::string_view text, std::size_t n, char* out);
std::size_t MixedCaseOfTerminated(const char* text, std::size_t bound, char* out);
std::size_t Leet(std::string_view text, char* out, std::size_t limit);
void Backwards(std::string_view text, std::size_t n, char* out);
std::size_t LeetSize(std::string_view text);

}  // namespace kwirlax::detail::sse2
