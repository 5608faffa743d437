// Says which path this processor gets, and fails unless it is the one named
// on the command line: kwirlax_path_probe EXPECTED-PATH-NAME.
#include <cstdio>
#include <cstring>

#include "transform/path.h"

int main(int argc, char** argv) {
  const char* chosen = kwirlax::PathName(kwirlax::FastestPath());
  std::printf("%s\n", chosen);
  if (argc != 2 || std::strcmp(argv[1], chosen) != 0) {
    std::fprintf(stderr, "expected the %s path\n", argc == 2 ? argv[1] : "(none named)");
    return 1;
  }
  return 0;
}
