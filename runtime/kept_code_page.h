// The system's code page, read on first use and then kept, with no lock and
// no guarded static, whose guard would need the language run-time: the
// first caller to find it unread keeps its own reading; any other caller
// meanwhile uses its own. Apart from the reading itself, so that the tests
// race threads on it wherever they run.
#pragma once

#include <atomic>
#include <cstdint>

#include "transform/code_page.h"

namespace kwirlax {

enum : std::uint8_t { kCodePageNotRead, kCodePageBeingKept, kCodePageKept };

// kept and state are the process's, zero until the first call. Returns kept
// once it is kept whole, else scratch, filled by read().
template <typename Read>
const CodePage& KeepOnFirstUse(CodePage& kept, std::atomic<std::uint8_t>& state, CodePage& scratch,
                               Read read) {
  if (state.load(std::memory_order_acquire) == kCodePageKept) return kept;
  scratch = read();
  std::uint8_t unread = kCodePageNotRead;
  if (state.compare_exchange_strong(unread, kCodePageBeingKept, std::memory_order_acquire)) {
    kept = scratch;
    // Marked kept only once it is copied whole: a caller that finds the
    // mark reads every field of it.
    state.store(kCodePageKept, std::memory_order_release);
  }
  return scratch;
}

}  // namespace kwirlax
