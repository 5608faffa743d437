// The kernels of one path, as the dispatch holds them: a table of functions
// for each path, picked once per process. Each kernel does whole blocks,
// then finishes byte by byte; none writes the NUL, nor anything past the
// bytes it returns or is asked for. Each path's header declares its kernels
// by these types, so that the signatures are written here alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax::detail {

// The length of a NUL-terminated text, or bound when it is longer.
using TextLengthKernel = std::size_t(const char* text, std::size_t bound);
// Mixed case of text[0, n) into out[0, n).
using MixedCaseKernel = void(std::string_view text, std::size_t n, char* out);
// Mixed case of a NUL-terminated text up to its NUL or bound; returns the
// bytes written.
using MixedCaseOfTerminatedKernel = std::size_t(const char* text, std::size_t bound, char* out);
// Leet of text into out[0, limit), stopping when either ends; returns the
// bytes written.
using LeetKernel = std::size_t(std::string_view text, char* out, std::size_t limit);
// out[j] = text[size - 1 - j] for j in [0, n).
using BackwardsKernel = void(std::string_view text, std::size_t n, char* out);
// The size of the whole leet text.
using LeetSizeKernel = std::size_t(std::string_view text);

struct KernelSet {
  TextLengthKernel* textLength;
  MixedCaseKernel* mixedCase;
  MixedCaseOfTerminatedKernel* mixedCaseOfTerminated;
  LeetKernel* leet;
  BackwardsKernel* backwards;
  LeetSizeKernel* leetSize;
};

}  // namespace kwirlax::detail
