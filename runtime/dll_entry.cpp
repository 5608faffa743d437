// The DLL's entry point. The DLL carries no run-time of the toolchain's, so
// this is all that runs when it is loaded or unloaded, or when a thread
// starts or ends: on the process attach it seeds the stack guard, before any
// other code of the DLL runs, and fills the leet tables, which no static
// object's constructor fills here; then every call goes to DllMain.
#include "runtime/stack_guard.h"
#include "transform/leet_table.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

__attribute__((no_stack_protector)) BOOL WINAPI KwirlaxDllEntry(HINSTANCE module, DWORD reason,
                                                                LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    KwirlaxSeedStackGuard();
    kwirlax::leet::FillRunTimeTables();
  }
  return DllMain(module, reason, reserved);
}
}
