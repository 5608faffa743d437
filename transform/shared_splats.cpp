// The shared rows of transform/shared_splats.h, each splat from its byte.
#include "transform/shared_splats.h"

namespace kwirlax::detail {

#if defined(__clang__)
#define KWIRLAX_SPLAT_ROW(i) (SharedRow{} + static_cast<char>(kSharedSplatBytes[i].byte))
extern const SharedRow kSharedRows[kSharedRowCount] = {
    KWIRLAX_SPLAT_ROW(0),
    KWIRLAX_SPLAT_ROW(1),
    KWIRLAX_SPLAT_ROW(2),
    KWIRLAX_SPLAT_ROW(3),
    KWIRLAX_SPLAT_ROW(4),
    KWIRLAX_SPLAT_ROW(5),
    KWIRLAX_SPLAT_ROW(6),
    KWIRLAX_SPLAT_ROW(7),
    KWIRLAX_SPLAT_ROW(8),
    KWIRLAX_SPLAT_ROW(9),
    KWIRLAX_SPLAT_ROW(10),
    KWIRLAX_SPLAT_ROW(11),
    KWIRLAX_SPLAT_ROW(12),
    // kReverseLanes
    {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
     15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
    // kLaneBits
    {1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
     1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128}};
#undef KWIRLAX_SPLAT_ROW
static_assert(kSharedSplatCount == 13 && kReverseLanes == 13,
              "a row for each splat's byte, then the patterns");
#endif

}  // namespace kwirlax::detail
