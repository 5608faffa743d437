// Texts no user types: huge ones and every byte value, on every word. The
// result is the plain model's, cut to the result capacity and terminated.
#include <string>
#include <vector>

#include "harness.h"
#include "plugin/command.h"
#include "plugin/settings.h"
#include "tests/reference_transforms.h"

namespace kwirlax::testing {
namespace {

constexpr char kSentinel = '\x5C';

// What the host is sent, from the plain models: a leet result that begins
// with "/" gets a second one, so that the host does not take it for a
// command.
std::string Rewritten(Effect effect, const std::string& text) {
  switch (effect) {
    case Effect::MixedCase:
      return reference::MixedCase(text);
    case Effect::Leet: {
      const std::string leet = reference::Leet(text);
      return leet.empty() || leet[0] != '/' ? leet : "/" + leet;
    }
    case Effect::Backwards:
      return reference::Backwards(text);
  }
  return text;
}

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
      std::string expected = Rewritten(command.effect, text);
      if (expected.size() >= kResultCapacity) expected.resize(kResultCapacity - 1);
      EXPECT_EQ(std::string(buffer.data()), expected) << command.word << " " << text.size();
      EXPECT_EQ(buffer[kResultCapacity], kSentinel) << command.word << " wrote past the capacity";
    }
  }
}

}  // namespace
}  // namespace kwirlax::testing
