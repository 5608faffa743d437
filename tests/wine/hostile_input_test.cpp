// Texts no user types: huge ones and every byte value, on every word. The
// result is the plain model's, cut to the result capacity and terminated.
#include <string>
#include <string_view>

#include "harness.h"
#include "plugin/command.h"
#include "plugin/settings.h"
#include "tests/guarded_buffer.h"
#include "tests/reference_transforms.h"

namespace kwirlax::testing {
namespace {

std::string EveryByte(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(1 + i % 255);
  return text;
}

TEST_F(PluginTest, HugeAndOddTextsAreCutAndTerminated) {
  const std::string texts[] = {EveryByte(255), EveryByte(1 << 20), std::string(1 << 20, 'm')};
  for (const CommandWord& command : kCommandTable) {
    for (const std::string& text : texts) {
      GuardedBuffer buffer(kResultCapacity);
      ASSERT_EQ(ParseCommand(std::string(command.word).c_str(), text.c_str(), buffer.data()), 1u);
      const std::string whole = reference::Rewritten(command.effect, text);
      EXPECT_EQ(buffer.Mismatch(std::string_view(whole).substr(0, kResultCapacity - 1)), "")
          << command.word << " " << text.size();
    }
  }
}

}  // namespace
}  // namespace kwirlax::testing
