// The kernels of one path, as the dispatch holds them: a table of functions
// for each path, picked once per process. Each kernel does whole blocks,
// then finishes byte by byte; none writes the NUL.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax::detail {

struct KernelSet {
  // The length of a NUL-terminated text, or bound when it is longer.
  std::size_t (*textLength)(const char* text, std::size_t bound);
  // Mixed case of text[0, n) into out[0, n).
  void (*mixedCase)(std::string_view text, std::size_t n, char* out);
  // Mixed case of a NUL-terminated text up to its NUL or bound; returns the
  // bytes written.
  std::size_t (*mixedCaseOfTerminated)(const char* text, std::size_t bound, char* out);
  // Leet of text into out[0, limit), stopping when either ends; returns the
  // bytes written.
  std::size_t (*leet)(std::string_view text, char* out, std::size_t limit);
  // out[j] = text[size - 1 - j] for j in [0, n).
  void (*backwards)(std::string_view text, std::size_t n, char* out);
  // The size of the whole leet text.
  std::size_t (*leetSize)(std::string_view text);
};

}  // namespace kwirlax::detail
