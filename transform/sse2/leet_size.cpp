// The SSE2 leet size: each growing letter compared for.
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <cstddef>
#include <string_view>

#include "transform/leet_size.h"
#include "transform/leet_table.h"
#include "transform/sse2/blocks.h"

#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("sse2")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::sse2 {

using Block = Block16;

namespace {

// What a block adds to the leet size: the extra bytes of each growing letter
// (kGrowingLetters, taken from the rows), and one for each f that becomes
// "ph".
KWIRLAX_PATH_CODE inline Block AddLeetGrowth(Block counts, Block v, Block previous) {
  const Block folded = v | Block::Splat(0x20);
  counts = counts -
           ((folded == Block::Splat('f')) & (Block::ByteBefore(v, previous) == Block::Splat(' ')));
  for (const leet::Growth& growth : leet::kGrowingLetters) {
    counts = counts + ((folded == Block::Splat(growth.letter)) &
                       Block::Splat(static_cast<char>(growth.extra)));
  }
  return counts;
}

}  // namespace

#include "transform/sse2/leet_size.h"

}  // namespace kwirlax::detail::sse2

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
