// The system's ANSI code page, in which the host hands over every text and
// sends what the plug-in writes: read on first use, then kept.
#pragma once

#include <atomic>
#include <cstdint>

#include "transform/code_page.h"

namespace kwirlax {

// The code page as first read in this process; until it is kept, a copy read
// into scratch, which the caller holds for as long as it uses the result.
const CodePage& SystemCodePage(CodePage& scratch);

}  // namespace kwirlax

// Where it is kept (runtime/kept_code_page.h), named for the tests, which
// watch the state.
extern "C" {
extern kwirlax::CodePage KwirlaxSystemCodePage;
extern std::atomic<std::uint8_t> KwirlaxSystemCodePageState;
}
