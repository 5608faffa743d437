// The path that the DLL's own check of the processor chooses, read where the
// DLL keeps it, against the compiler's check of the same processor in this
// program: a check that silently found nothing would leave the DLL on its
// byte-by-byte path, whose bytes are the same, so that no output shows it.
#include <optional>

#include "harness.h"
#include "linker_map.h"
#include "tests/compilers_path_check.h"
#include "transform/path.h"

namespace kwirlax::testing {
namespace {

TEST_F(PluginTest, TheFirstCommandTakesTheWidestPathThatTheProcessorAndWineRun) {
  const std::optional<std::uint32_t> offset =
      SymbolOffset(ReadMapFile(kPluginMapFile), "KwirlaxChosenPath");
  ASSERT_TRUE(offset.has_value()) << "no KwirlaxChosenPath in " << kPluginMapFile;
  const auto* chosen = reinterpret_cast<const unsigned char*>(module_) + *offset;
  // Nothing is chosen at load (0): the choice is made by the first call that
  // needs it, and kept as the count of paths taken, the widest's number and 1.
  EXPECT_EQ(*chosen, 0);
  char result[kResultCapacity];
  ASSERT_EQ(ParseCommand("/xmixed", "hello", result), 1u);
  EXPECT_STREQ(result, "HeLlO");
  const TransformPath expected = WidestByTheCompilersCheck();
  EXPECT_EQ(*chosen, static_cast<unsigned char>(expected) + 1)
      << "the DLL chose path " << *chosen - 1 << ", not " << PathName(expected);
}

}  // namespace
}  // namespace kwirlax::testing
