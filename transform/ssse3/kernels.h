// The SSSE3 path: the SSE2 kernels, except that leet, backwards and the leet
// size use byte shuffles. Only those three are its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax::detail::ssse3 {

std::size_t Leet(std::string_view text, char* out, std::size_t limit);
void Backwards(std::string_view text, std::size_t n, char* out);
std::size_t LeetSize(std::string_view text);

}  // namespace kwirlax::detail::ssse3
