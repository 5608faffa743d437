#include "runtime/stack_guard.h"

namespace {

// Spreads each input over all 32 bits, so that inputs that differ in a few
// low bits (ids, counters) change the whole guard.
__attribute__((no_stack_protector)) std::uint32_t Mix(std::uint32_t hash, std::uint32_t value) {
  hash ^= value;
  hash ^= hash >> 16;
  hash *= 0x7FEB352Du;
  hash ^= hash >> 15;
  hash *= 0x846CA68Bu;
  hash ^= hash >> 16;
  return hash;
}

}  // namespace

extern "C" {

std::uint32_t __stack_chk_guard{kwirlax::runtime::kUnseededStackGuard};

// What Windows' own run-time mixes into its cookie: the system time, the
// process and thread ids, the tick count, the performance counter and the
// address of a stack frame.
__attribute__((no_stack_protector)) void KwirlaxSeedStackGuard() noexcept {
  FILETIME time{};
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  std::uint32_t guard = Mix(0, time.dwLowDateTime);
  guard = Mix(guard, time.dwHighDateTime);
  guard = Mix(guard, GetCurrentProcessId());
  guard = Mix(guard, GetCurrentThreadId());
  guard = Mix(guard, GetTickCount());
  guard = Mix(guard, static_cast<std::uint32_t>(counter.LowPart));
  guard = Mix(guard, static_cast<std::uint32_t>(counter.HighPart));
  guard = Mix(guard, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&time)));
  if (guard == kwirlax::runtime::kUnseededStackGuard) guard = ~guard;
  __stack_chk_guard = guard;
}

// The stack is overwritten: return addresses and handler records may point
// anywhere. End the process at once, running nothing of it: no unwinding,
// no exception, no destructors or DLL notifications as ExitProcess would run.
__attribute__((no_stack_protector)) void __stack_chk_fail() noexcept {
  TerminateProcess(GetCurrentProcess(), kwirlax::runtime::kStackSmashedExitCode);
  for (;;) Sleep(INFINITE);  // a process that ends itself is not returned to
}
}
