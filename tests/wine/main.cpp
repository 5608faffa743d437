// The Wine tests' own main: GoogleTest's (screen.cpp watches the screen), and a
// listing of the tests that take their turn on the screen for CTest.
#include <gtest/gtest.h>
#include <windows.h>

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
  // The texts that these tests expect are Windows-1252's: in another code
  // page the plug-in keeps that code page's characters instead.
  if (!::testing::GTEST_FLAG(list_tests) && GetACP() != 1252) {
    std::fprintf(stderr,
                 "the system code page is %u, and these tests expect 1252 (LC_ALL=C.UTF-8)\n",
                 GetACP());
    return 1;
  }
  return RUN_ALL_TESTS();
}
