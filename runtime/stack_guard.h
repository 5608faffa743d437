// The stack protector's guard for our Windows images, the DLL and the
// stand-in host, seeded by our own code instead of the compiler's run-time
// support, which seeds it through ADVAPI32's random numbers and so would add
// ADVAPI32 to the DLL's imports.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kwirlax::runtime {

// The guard's value until its image's entry point seeds it, which never
// leaves it so: 0, so that the guard lies in the zeroed data, which the
// image's file does not hold.
inline constexpr std::uint32_t kUnseededStackGuard = 0;

// How a process that overran a protected frame ends: at once, with the code
// that Windows' own run-time reports for the same failure.
inline constexpr DWORD kStackSmashedExitCode = STATUS_STACK_BUFFER_OVERRUN;

}  // namespace kwirlax::runtime

extern "C" {

// Mixes what differs from one load to the next into the guard. Only an image's
// entry point calls it, before any other code of the image runs: a protected
// function that is running when the guard changes fails its check on return.
void KwirlaxSeedStackGuard() noexcept;

// The names that protected code reads and calls.
extern std::uint32_t __stack_chk_guard;
[[noreturn]] void __stack_chk_fail() noexcept;
}
