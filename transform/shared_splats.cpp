// The shared rows of transform/shared_splats.h, each splat from its byte.
#include "transform/shared_splats.h"

namespace kwirlax::detail {

#if defined(KWIRLAX_SHARED_ROWS)
// Adding a scalar to a zero vector spreads it over all 32 lanes: row 6 becomes 0x20 throughout.
#define KWIRLAX_SPLAT_ROW(i) (SharedRow{} + static_cast<char>(kSharedSplatBytes[i].byte))
// Row i must hold byte i of the list, since SharedSplatOf uses the list index as the row. The
// vector type's alignment lets Block16::Table use an aligned load.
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
    // kLaneBits
    {1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
     1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128}};
#undef KWIRLAX_SPLAT_ROW
// With a 14th byte listed but no row added, the lane bits would stay in row 13 and kLaneBits would
// select a zero-filled row 14.
static_assert(kSharedSplatCount == 13 && kLaneBits == 13,
              "a row for each splat's byte, then the lane bits");
#endif

}  // namespace kwirlax::detail
