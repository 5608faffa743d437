// The DLL's own memory functions, built here under other names beside the C
// library's, against a plain byte model: every length to past a few words,
// every overlap of a move in both directions, and no byte written outside
// the destination. A move that copies from the end down must leave the
// direction flag clear, or every later string instruction of the host's
// process would run backwards.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
void* KwirlaxMemcpy(void* destination, const void* source, std::size_t count);
void* KwirlaxMemset(void* destination, int value, std::size_t count);
void* KwirlaxMemmove(void* destination, const void* source, std::size_t count);
int KwirlaxMemcmp(const void* first, const void* second, std::size_t count);
}

namespace {

constexpr std::size_t kLongest = 70;
constexpr std::size_t kArena = 3 * kLongest;
constexpr std::size_t kDestination = kLongest;  // where a write starts in the arena

std::vector<unsigned char> Numbered() {
  std::vector<unsigned char> bytes(kArena);
  for (std::size_t i = 0; i < kArena; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  return bytes;
}

bool DirectionFlagClear() {
  std::uintptr_t flags = 0;
  asm volatile("pushf\n\tpop %0" : "=r"(flags));
  return (flags & 0x400) == 0;
}

TEST(MemoryFunctions, CopyAndFillWriteExactlyTheirBytes) {
  for (std::size_t n = 0; n <= kLongest; ++n) {
    std::vector<unsigned char> arena(kArena, 0xEE), expected(kArena, 0xEE);
    const std::vector<unsigned char> source = Numbered();
    for (std::size_t i = 0; i < n; ++i) expected[kDestination + i] = source[i];
    EXPECT_EQ(KwirlaxMemcpy(&arena[kDestination], source.data(), n), &arena[kDestination]);
    EXPECT_EQ(arena, expected) << "memcpy of " << n;

    for (std::size_t i = 0; i < n; ++i) expected[kDestination + i] = 0xA5;
    EXPECT_EQ(KwirlaxMemset(&arena[kDestination], 0x1A5, n), &arena[kDestination]);
    EXPECT_EQ(arena, expected) << "memset of " << n << " (only the low byte of the value counts)";
  }
}

TEST(MemoryFunctions, MoveCopiesOverlapsEitherWayAndLeavesTheDirectionFlagClear) {
  for (std::size_t n = 0; n <= kLongest; ++n) {
    for (std::size_t from = 0; from <= 2 * kLongest; from += from < kLongest - 3 ? 5 : 1) {
      std::vector<unsigned char> arena = Numbered();
      std::vector<unsigned char> expected = arena;
      const std::vector<unsigned char> before = arena;
      for (std::size_t i = 0; i < n; ++i) expected[kDestination + i] = before[from + i];
      ASSERT_EQ(KwirlaxMemmove(&arena[kDestination], &arena[from], n), &arena[kDestination]);
      ASSERT_TRUE(DirectionFlagClear()) << "after a move of " << n << " from " << from;
      ASSERT_EQ(arena, expected) << "move of " << n << " from " << from << " to " << kDestination;
    }
  }
}

TEST(MemoryFunctions, CompareOrdersByTheFirstDifferingByteUnsigned) {
  const unsigned char low[] = {1, 2, 3, 0x10}, high[] = {1, 2, 3, 0xF0};
  EXPECT_EQ(KwirlaxMemcmp(low, high, 0), 0);
  EXPECT_EQ(KwirlaxMemcmp(low, high, 3), 0);
  EXPECT_LT(KwirlaxMemcmp(low, high, 4), 0);
  EXPECT_GT(KwirlaxMemcmp(high, low, 4), 0);
  EXPECT_EQ(KwirlaxMemcmp(high, high, 4), 0);
}

}  // namespace
