// The SSE2 leet size: each growing letter compared for.
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <cstddef>
#include <string_view>
#include <utility>

#include "transform/leet_size.h"
#include "transform/leet_table.h"
#include "transform/sse2/blocks.h"

#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("sse2")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::sse2 {

using Block = Block16;

#include "transform/sse2/leet_growth.h"
#include "transform/sse2/leet_size.h"

}  // namespace kwirlax::detail::sse2

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
