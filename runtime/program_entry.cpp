// The entry point of our console programs: seeds the stack guard, then hands
// over to the MinGW-w64 run-time's own entry, which runs the static
// constructors and main (wmain with -municode). Nothing else of the program
// has run before it.
#include "runtime/stack_guard.h"

extern "C" {

int mainCRTStartup();

__attribute__((no_stack_protector)) int KwirlaxProgramEntry() {
  KwirlaxSeedStackGuard();
  return mainCRTStartup();
}
}
