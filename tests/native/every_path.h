// The kernel tests' fixture: each test runs once for every path, its
// instance named after the path. A path that this processor or build lacks
// is run all the same, where its writers must give the bytes of the widest
// path below it that the processor has, never an illegal instruction; the
// test is then reported as skipped, saying which path stood in.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "transform/path.h"

namespace kwirlax {

// A path by its name in test output.
inline void PrintTo(TransformPath path, std::ostream* out) { *out << PathName(path); }

namespace testing {

class EveryPathTest : public ::testing::TestWithParam<TransformPath> {
 protected:
  TransformPath path() const { return GetParam(); }

  void TearDown() override {
    if (!PathAvailable(path()) && !HasFailure()) {
      GTEST_SKIP() << "no " << PathName(path()) << " path on this processor or in this build; "
                   << "its fall-back, " << PathName(FastestPath()) << ", gave the bytes";
    }
  }
};

inline std::string PathTestName(const ::testing::TestParamInfo<TransformPath>& info) {
  return PathName(info.param);
}

}  // namespace testing
}  // namespace kwirlax

// Runs each test of the fixture suite, which derives from EveryPathTest, on
// every path.
#define KWIRLAX_ON_EVERY_PATH(suite)                                                        \
  INSTANTIATE_TEST_SUITE_P(Kernels, suite, ::testing::ValuesIn(::kwirlax::kTransformPaths), \
                           ::kwirlax::testing::PathTestName)
