// What the processor and its operating system report about the instruction
// sets: the registers of cpuid and xgetbv, read by code that runs on any x86.
#pragma once

#include <cstdint>

namespace kwirlax {

// The registers as read, so that the decision over them (path.h) can be
// tested on the reports of processors that this one is not.
struct CpuFeatures {
  std::uint32_t maxLeaf = 0;   // cpuid leaf 0, eax: the highest leaf there is
  std::uint32_t leaf1Ecx = 0;  // cpuid leaf 1
  std::uint32_t leaf1Edx = 0;
  std::uint32_t leaf7Ebx = 0;  // cpuid leaf 7, subleaf 0; 0 when maxLeaf < 7
  std::uint64_t xcr0 = 0;      // xgetbv 0: the state the system saves; 0 without OSXSAVE
};

// Every register 0 where there is no cpuid (a 32-bit x86 before it, or a
// build for another processor): no vector path.
CpuFeatures ReadCpuFeatures();

namespace cpu_bit {
inline constexpr std::uint32_t kSse2 = 1u << 26;     // leaf 1, edx
inline constexpr std::uint32_t kSsse3 = 1u << 9;     // leaf 1, ecx
inline constexpr std::uint32_t kOsXsave = 1u << 27;  // leaf 1, ecx: xgetbv works
inline constexpr std::uint32_t kAvx = 1u << 28;      // leaf 1, ecx
inline constexpr std::uint32_t kAvx2 = 1u << 5;      // leaf 7, ebx
// XCR0: the system saves the XMM registers (bit 1) and the upper halves of
// the YMM registers (bit 2) across a thread switch.
inline constexpr std::uint64_t kXmmAndYmmState = 0x6;
}  // namespace cpu_bit

// Whether xgetbv may run, from leaf 1's ecx: only where the system has turned
// XSAVE on (OSXSAVE). The processor's own XSAVE bit says nothing of the
// system, and xgetbv where the system left XSAVE off (Windows XP, on any
// processor) is an illegal instruction.
constexpr bool MayReadXcr0(std::uint32_t leaf1Ecx) { return (leaf1Ecx & cpu_bit::kOsXsave) != 0; }

}  // namespace kwirlax
