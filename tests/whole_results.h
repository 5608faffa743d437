// The effects' whole results as strings, from the plug-in's bounded writers
// given room for every byte: how the tests, the fuzzers and the benchmarks
// run the code under test on a whole text. (The plug-in itself keeps to
// fixed buffers; the expected results come from tests/reference_transforms.h
// or are written out in the tests.)
#pragma once

#include <string>
#include <string_view>

#include "transform/leet_size.h"
#include "transform/transform.h"

namespace kwirlax {

// The strings are filled with NULs first, which the writers then overwrite.
// Each is kept a call of its own, which bench/run counts the instructions of.
__attribute__((noinline)) inline std::string ToMixedCase(std::string_view text) {
  std::string result(text.size(), '\0');
  WriteMixedCase(text, result.data(), result.size() + 1);
  return result;
}

__attribute__((noinline)) inline std::string ToLeet(std::string_view text) {
  std::string result(LeetSize(text), '\0');
  WriteLeet(text, result.data(), result.size() + 1);
  return result;
}

__attribute__((noinline)) inline std::string ToBackwards(std::string_view text) {
  std::string result(text.size(), '\0');
  WriteBackwards(text, result.data(), result.size() + 1);
  return result;
}

}  // namespace kwirlax
