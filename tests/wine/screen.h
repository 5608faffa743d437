// The Wine prefix has one desktop, which every test shares. A test that shows
// a window there (a help box, a pop-up, a shown window of its own) or starts
// a program that does could cover or activate another test's windows, so it
// takes its turn on the screen: CTest runs it holding the kwirlax_screen lock,
// never beside another such test.
//
// Such a test is declared where it is written, with SCREEN_TEST or
// SCREEN_TEST_F instead of TEST or TEST_F. The test program lists the
// declared tests (--kwirlax_list_screen_tests), and screen_turns.cmake gives
// them the lock when CTest reads the discovered tests. A test that shows a
// window or starts such a program without the declaration fails, naming
// what it showed: no test can miss its turn by an oversight.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwirlax::testing {

// Records "Suite.Name" as a test that takes its turn on the screen.
bool DeclareOnScreen(const char* name);
const std::vector<std::string>& DeclaredOnScreen();

// Watches every thread of this process, and every program that it starts,
// for a window on the desktop, and fails a test that shows one without its
// turn: undeclared, and not run with KWIRLAX_SCREEN_TURN=1. Every test
// program that links screen.cpp calls it, once, as its tests start.
void WatchTheScreen();

}  // namespace kwirlax::testing

#define KWIRLAX_SCREEN_DECLARATION_(suite, name)                          \
  [[maybe_unused]] static const bool kwirlax_on_screen_##suite##_##name = \
      ::kwirlax::testing::DeclareOnScreen(#suite "." #name)

#define SCREEN_TEST(suite, name)            \
  KWIRLAX_SCREEN_DECLARATION_(suite, name); \
  TEST(suite, name)

#define SCREEN_TEST_F(fixture, name)          \
  KWIRLAX_SCREEN_DECLARATION_(fixture, name); \
  TEST_F(fixture, name)
