// The text the benchmarks work on: chat-like, with letters of every kind,
// spaces and punctuation.
#pragma once

#include <cstddef>
#include <string>

namespace kwirlax::bench {

inline std::string SampleText(std::size_t size) {
  static const std::string kSample =
      "The quick brown fox jumps over the lazy dog; you're a freak, fluff off! "
      "Meet me at 7 - WAX on, wax off... ";
  std::string text;
  while (text.size() < size) text += kSample;
  text.resize(size);
  return text;
}

}  // namespace kwirlax::bench
