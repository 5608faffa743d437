// The Wine tests' own main: GoogleTest's, with the screen watched, and a
// listing of the tests that take their turn on the screen for CTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "screen.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--kwirlax_list_screen_tests") == 0) {
    for (const std::string& name : kwirlax::testing::DeclaredOnScreen()) {
      std::printf("%s\n", name.c_str());
    }
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  kwirlax::testing::WatchTheScreen();
  return RUN_ALL_TESTS();
}
