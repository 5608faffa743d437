// When the rewritten text cannot be allocated, the command is left to the
// host: nothing written, no toast, no exception out of the entry point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "plugin/command.h"

namespace {
bool failAllocations = false;
}

void* operator new(std::size_t size) {
  if (failAllocations) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kwirlax {
namespace {

TEST(HandleCommand, LeavesTheCommandToTheHostWhenMemoryRunsOut) {
  for (const char* word : {"/xmixed", "/xleet", "/xbw"}) {
    std::vector<char> buffer(64, '\x55');
    const std::vector<char> before = buffer;
    // Long enough that no small-string buffer could hold the result.
    const std::string text(40, 'm');
    failAllocations = true;
    const CommandOutcome outcome = HandleCommand(word, text, 3, buffer.data(), buffer.size());
    failAllocations = false;
    EXPECT_FALSE(outcome.handled) << word;
    EXPECT_EQ(outcome.toastMessage, nullptr) << word;
    EXPECT_EQ(buffer, before) << word;
  }
}

}  // namespace
}  // namespace kwirlax
