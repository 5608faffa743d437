// Calls the command path or one std::string transform a number of times, for
// instruction counts under callgrind:
//   kwirlax_transform_once /xleet 4096 11    (HandleCommand, no toast)
//   kwirlax_transform_once ToLeet 4096 11
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/sample_text.h"
#include "plugin/command.h"
#include "plugin/settings.h"
#include "transform/transform.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const char* what = argv[1];
  const std::size_t size = std::strtoul(argv[2], nullptr, 10);
  const long calls = std::strtol(argv[3], nullptr, 10);
  const std::string text = kwirlax::bench::SampleText(size);
  std::vector<char> result(kwirlax::kResultCapacity);
  std::size_t total = 0;
  for (long i = 0; i < calls; ++i) {
    if (what[0] == '/') {
      total += kwirlax::HandleCommand(what, text.c_str(), 0, result.data(), result.size()).handled;
    } else if (std::strcmp(what, "ToLeet") == 0) {
      total += kwirlax::ToLeet(text).size();
    } else if (std::strcmp(what, "ToMixedCase") == 0) {
      total += kwirlax::ToMixedCase(text).size();
    } else if (std::strcmp(what, "ToBackwards") == 0) {
      total += kwirlax::ToBackwards(text).size();
    }
  }
  std::printf("%zu\n", total);
  return 0;
}
