// The DLL's entry point: seeds the stack guard, then hands over to the
// MinGW-w64 run-time's own entry, which runs the static constructors and
// DllMain. Nothing else of the DLL has run before it.
#include "runtime/stack_guard.h"

extern "C" {

BOOL WINAPI DllMainCRTStartup(HANDLE module, DWORD reason, LPVOID reserved);

__attribute__((no_stack_protector)) BOOL WINAPI KwirlaxDllEntry(HANDLE module, DWORD reason,
                                                                LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) KwirlaxSeedStackGuard();
  return DllMainCRTStartup(module, reason, reserved);
}
}
