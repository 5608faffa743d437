// The path that this processor should get, by the compiler's own reading of
// cpuid and xgetbv: a check written apart from ours, for the tests to hold
// ours to.
#pragma once

#include "transform/path.h"
#include "transform/vector_paths.h"

namespace kwirlax::testing {

inline TransformPath WidestByTheCompilersCheck() {
#if KWIRLAX_HAVE_X86_PATHS
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("sse2")) return TransformPath::Scalar;
  if (!__builtin_cpu_supports("ssse3")) return TransformPath::Sse2;
  if (!__builtin_cpu_supports("avx2")) return TransformPath::Ssse3;
  return TransformPath::Avx2;
#else
  return TransformPath::Scalar;  // the build has no other
#endif
}

}  // namespace kwirlax::testing
