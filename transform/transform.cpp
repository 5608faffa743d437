// What transform.h declares, on the fastest path that the processor has.
#include "transform/transform.h"

#include "transform/kernels.h"
#include "transform/leet_table.h"

namespace kwirlax {

// The whole results are the bounded writers' with room for every byte. The
// strings are filled with NULs first, which the writers then overwrite.
std::string ToMixedCase(std::string_view text) {
  std::string result(text.size(), '\0');
  WriteMixedCase(text, result.data(), result.size() + 1);
  return result;
}

std::string ToLeet(std::string_view text) {
  std::string result(LeetSize(FastestPath(), text), '\0');
  WriteLeet(text, result.data(), result.size() + 1);
  return result;
}

std::string ToBackwards(std::string_view text) {
  std::string result(text.size(), '\0');
  WriteBackwards(text, result.data(), result.size() + 1);
  return result;
}

std::size_t WriteMixedCase(std::string_view text, char* out, std::size_t capacity) {
  return WriteMixedCase(FastestPath(), text, out, capacity);
}

std::size_t WriteMixedCaseOfTerminated(const char* text, char* out, std::size_t capacity) {
  return WriteMixedCaseOfTerminated(FastestPath(), text, out, capacity);
}

std::size_t WriteLeet(std::string_view text, char* out, std::size_t capacity) {
  return WriteLeet(FastestPath(), text, out, capacity);
}

std::size_t WriteBackwards(std::string_view text, char* out, std::size_t capacity) {
  return WriteBackwards(FastestPath(), text, out, capacity);
}

std::size_t TextLength(const char* text, std::size_t bound) {
  return TextLength(FastestPath(), text, bound);
}

bool LeetBeginsWithSlash(std::string_view text) { return leet::BeginsWithSlash(text); }

}  // namespace kwirlax
