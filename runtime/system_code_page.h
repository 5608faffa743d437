// The system's ANSI code page, in which the host hands over every text and
// sends what the plug-in writes: read on first use, then kept.
#pragma once

#include "transform/code_page.h"

namespace kwirlax {

// The code page as first read in this process; until it is kept, a copy read
// into scratch, which the caller holds for as long as it uses the result.
const CodePage& SystemCodePage(CodePage& scratch);

}  // namespace kwirlax
