#include "transform/transform.h"

#include "transform/kernels.h"
#include "transform/leet_table.h"

namespace kwirlax {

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
