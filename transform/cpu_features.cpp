// Compiled for any x86, as the check must be that decides what else runs.
#include "transform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kwirlax {

CpuFeatures ReadCpuFeatures() {
  CpuFeatures features;
#if defined(__x86_64__) || defined(__i386__)
  // 0 when the processor has no cpuid (on 32-bit x86 the header's check
  // tries to flip the ID flag first).
  features.maxLeaf = __get_cpuid_max(0, nullptr);
  if (features.maxLeaf < 1) return features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(1, eax, ebx, ecx, edx);
  features.leaf1Ecx = ecx;
  features.leaf1Edx = edx;
  if (features.maxLeaf >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    features.leaf7Ebx = ebx;
  }
  if (MayReadXcr0(features.leaf1Ecx)) {
    // xgetbv by its bytes: the assembler then needs no XSAVE target.
    unsigned low = 0, high = 0;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));
    features.xcr0 = static_cast<std::uint64_t>(high) << 32 | low;
  }
#endif
  return features;
}

}  // namespace kwirlax
