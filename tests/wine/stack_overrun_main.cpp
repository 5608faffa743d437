// A program hardened as the DLL and the stand-in host are, for the Wine test
// of what the stack protector does (kwirlax-stack-overrun.exe, beside the
// tests):
//   kwirlax-stack-overrun guard    prints its stack guard, 8 hex digits
//   kwirlax-stack-overrun overrun  writes past an array on its stack; should
//                                  it get back, prints "returned", then
//                                  "unwound" on the way out of main and
//                                  "exit handlers ran" at exit
#include <cstdio>
#include <cstring>

#include "runtime/stack_guard.h"

namespace {

struct SaysOnTheWayOut {
  const char* text;
  ~SaysOnTheWayOut() {
    std::puts(text);
    std::fflush(stdout);
  }
};

__attribute__((noinline)) void WriteBytes(std::size_t count) {
  char buffer[16];
  std::memset(buffer, 0x5A, count);
  asm volatile("" : : "r"(buffer) : "memory");  // the writes stay
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::strcmp(argv[1], "guard") == 0) {
    std::printf("%08x\n", static_cast<unsigned>(__stack_chk_guard));
    return 0;
  }
  if (std::strcmp(argv[1], "overrun") != 0) return 2;
  static const SaysOnTheWayOut atExit{"exit handlers ran"};
  const SaysOnTheWayOut unwound{"unwound"};
  WriteBytes(16 + 4 * std::strlen(argv[1]));  // 44 bytes, known only at run time
  std::puts("returned");
  std::fflush(stdout);
  return 0;
}
