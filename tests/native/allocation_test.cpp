// The command path allocates nothing: every word, texts from empty to 1 MiB,
// host buffers from 1 byte to more than the result needs. Nor does the help
// box's text, so that a host out of memory still gets the box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "plugin/command.h"
#include "plugin/published.h"

namespace {
bool counting = false;
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace kwirlax {
namespace {

TEST(HandleCommand, AllocatesNothing) {
  const std::string texts[] = {"", "me", "you're a freak", std::string(5000, 'm'),
                               std::string(1 << 20, 'w')};
  for (const CommandWord& command : kCommandTable) {
    const std::string word(command.word);
    for (const std::string& text : texts) {
      for (const std::size_t capacity :
           {std::size_t{1}, std::size_t{64}, std::size_t{4096}, std::size_t{5 * 5000 + 2}}) {
        std::vector<char> buffer(capacity);
        allocations = 0;
        counting = true;
        const CommandOutcome outcome =
            HandleCommand(word.c_str(), text.c_str(), 3, buffer.data(), capacity, kWindows1252);
        counting = false;
        EXPECT_TRUE(outcome.handled);
        EXPECT_EQ(allocations, 0u)
            << word << ", " << text.size() << " bytes, capacity " << capacity;
      }
    }
  }
}

// Nor in a code page of pairs or of UTF-8, with a cut that falls inside a
// character.
TEST(HandleCommand, AllocatesNothingInACodePage) {
  const std::uint8_t leadRanges[] = {0x81, 0xFE};
  const CodePage pages[] = {DescribeCodePage(936, leadRanges, sizeof leadRanges, ""),
                            DescribeCodePage(65001, nullptr, 0, "\xC3\xBB"),
                            DescribeCodePage(1258, nullptr, 0, "\xFB")};
  static char text[5001];
  const char piece[] = "you\xD6\xD0\xE3\x81\x82 fa\xCC";
  for (std::size_t i = 0; i < sizeof text - 1; ++i) text[i] = piece[i % (sizeof piece - 1)];
  for (const CodePage& page : pages) {
    for (const CommandWord& command : kCommandTable) {
      char buffer[4096];
      allocations = 0;
      counting = true;
      // The table's words are literals, each NUL-terminated.
      HandleCommand(command.word.data(), text, 3, buffer, sizeof buffer, page);
      counting = false;
      EXPECT_EQ(allocations, 0u) << command.word << " in " << page.number;
    }
  }
}

TEST(HelpText, AllocatesNothing) {
  char text[kHelpTextSize];
  char title[kHelpTitleSize];
  allocations = 0;
  counting = true;
  HelpText(text);
  HelpTitle(title);
  counting = false;
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace kwirlax
