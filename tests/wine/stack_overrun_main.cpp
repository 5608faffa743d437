// A program hardened as the DLL and the stand-in host are, for the Wine test
// of what the stack protector does (kwirlax-stack-overrun.exe, beside the
// tests):
//   kwirlax-stack-overrun guard    prints its stack guard, 8 hex digits
//   kwirlax-stack-overrun overrun  writes past an array on its stack
//   kwirlax-stack-overrun fits     writes the whole array and no further
// The last two first load kwirlax-detach-writer.dll and register an exit
// handler; once back from the write they print "returned", then "unwound"
// on the way out of main, and at exit the handler prints "atexit handler
// ran", a static object "static destructor ran", and the DLL "dll detached".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/stack_guard.h"

namespace {

constexpr std::size_t kBufferSize = 16;

struct SaysOnTheWayOut {
  const char* text;
  ~SaysOnTheWayOut() {
    std::puts(text);
    std::fflush(stdout);
  }
};

void SayAtExit() {
  std::puts("atexit handler ran");
  std::fflush(stdout);
}

__attribute__((noinline)) void WriteBytes(std::size_t count) {
  char buffer[kBufferSize];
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
  const bool overrun = std::strcmp(argv[1], "overrun") == 0;
  if (!overrun && std::strcmp(argv[1], "fits") != 0) return 2;
  if (LoadLibraryA("kwirlax-detach-writer.dll") == nullptr) return 3;
  static const SaysOnTheWayOut atExit{"static destructor ran"};
  if (std::atexit(&SayAtExit) != 0) return 4;
  const SaysOnTheWayOut unwound{"unwound"};
  // 44 bytes or 16, known only at run time.
  WriteBytes(overrun ? kBufferSize + 4 * std::strlen(argv[1]) : kBufferSize);
  std::puts("returned");
  std::fflush(stdout);
  return 0;
}
