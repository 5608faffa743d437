// The SSSE3 leet size: the lengths of the shuffled look-up.
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <cstddef>
#include <string_view>

#include "transform/leet_size.h"
#include "transform/leet_table.h"
#include "transform/sse2/blocks.h"

#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("ssse3")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::ssse3 {

using Block = Block16;

#include "transform/generic/leet_look_up.h"

namespace {

// What each lane adds is its length less one (0 for a lane without a row),
// and one for an f after a space.
KWIRLAX_PATH_CODE inline Block AddLeetGrowth(Block counts, Block v, Block previous) {
  return counts + (LookUpLeet(v, previous, leet::kRowTables).length - Block::Splat(1));
}

}  // namespace

#include "transform/sse2/leet_size.h"

}  // namespace kwirlax::detail::ssse3

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
