// The leet tables that the kernels read, and their filling.
#include "transform/leet_table.h"

namespace kwirlax::leet {

RunTimeTables runTimeTables;

void FillRunTimeTables() {
  FillTable(runTimeTables.table);
  FillPackTables(runTimeTables.pack);
  FillPairTables(runTimeTables.pair);
}
}  // namespace kwirlax::leet
