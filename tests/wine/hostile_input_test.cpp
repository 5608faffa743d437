// Texts no user types: huge ones and every byte value, on every word. The
// result is the written one, cut to the result capacity and terminated.
#include <string>
#include <vector>

#include "harness.h"
#include "plugin/command.h"
#include "plugin/settings.h"

namespace kwirlax::testing {
namespace {

constexpr char kSentinel = '\x5C';

std::string EveryByte(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(1 + i % 255);
  return text;
}

TEST_F(PluginTest, HugeAndOddTextsAreCutAndTerminated) {
  const std::string texts[] = {EveryByte(255), EveryByte(1 << 20), std::string(1 << 20, 'm')};
  for (const CommandWord& command : kCommandTable) {
    for (const std::string& text : texts) {
      std::vector<char> buffer(kResultCapacity + 16, kSentinel);
      ASSERT_EQ(ParseCommand(std::string(command.word).c_str(), text.c_str(), buffer.data()), 1u);
      std::string expected = RewriteText(command.effect, text);
      if (expected.size() >= kResultCapacity) expected.resize(kResultCapacity - 1);
      EXPECT_EQ(std::string(buffer.data()), expected) << command.word << " " << text.size();
      EXPECT_EQ(buffer[kResultCapacity], kSentinel) << command.word << " wrote past the capacity";
    }
  }
}

}  // namespace
}  // namespace kwirlax::testing
