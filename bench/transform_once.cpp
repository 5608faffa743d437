// Calls one transform a number of times, for instruction counts under
// callgrind: kwirlax_transform_once ToLeet 4096 11
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/sample_text.h"
#include "transform/transform.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const long calls = std::strtol(argv[3], nullptr, 10);
  const std::size_t size = std::strtoul(argv[2], nullptr, 10);
  std::string text;
  while (text.size() < size) {
    text +=
        "The quick brown fox jumps over the lazy dog; you're a freak, fluff off! "
        "Meet me at 7 - WAX on, wax off... ";
  }
  text.resize(size);
  std::size_t total = 0;
  for (long i = 0; i < calls; ++i) {
    if (std::strcmp(argv[1], "ToLeet") == 0) total += kwirlax::ToLeet(text).size();
    if (std::strcmp(argv[1], "ToMixedCase") == 0) total += kwirlax::ToMixedCase(text).size();
    if (std::strcmp(argv[1], "ToBackwards") == 0) total += kwirlax::ToBackwards(text).size();
  }
  std::printf("%zu\n", total);
  return 0;
}
