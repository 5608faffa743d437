// What every vector path may take of its blocks, and what the kernel tests
// sweep: the block widths, the output room a block's stores may need, the
// text a block needs after its own, and the page that bounds the reads past
// a text's NUL. Each path checks its own figures against these at compile
// time, and the tests derive their lengths, capacities and offsets from
// them, so that a wider path raises these figures and with them every sweep.
// The ground floor of transform/: it includes nothing of a path.
#pragma once

// For transform/generic/, which checks that this was included before the
// path's namespace opened.
#define KWIRLAX_BLOCK_CONTRACT 1

#include <cstddef>

#include "transform/leet_table.h"

namespace kwirlax::detail {

// The smallest x86 page, which divides every larger one: a read that stays
// in the page of a text byte cannot fault.
inline constexpr std::size_t kPageSize = 4096;

// Every path's block is a power of two from the narrowest to the widest
// (SSE2's 16 bytes, AVX2's 32).
inline constexpr std::size_t kNarrowestBlock = 16;
inline constexpr std::size_t kWidestBlock = 32;

// The text length's wide step, a few aligned blocks read at once.
inline constexpr std::size_t kBlocksPerWideStep = 4;
inline constexpr std::size_t kWidestStep = kBlocksPerWideStep * kWidestBlock;

// The most output a block's stores may reach from where its output starts:
// each byte of the widest block grown to the longest replacement.
inline constexpr std::size_t kLargestBlockRoom = kWidestBlock * leet::kLongestReplacement;

// The most text bytes a block needs after its own, so that what its stores
// write past its own output (each lane's output at least 1 byte) lies
// inside the whole result: at most a store of one widest block of slots,
// each slot the longest replacement, less the one byte each of its lanes
// writes.
inline constexpr std::size_t kLongestTextAfterBlock =
    kWidestBlock - kWidestBlock / leet::kLongestReplacement;

static_assert((kNarrowestBlock & (kNarrowestBlock - 1)) == 0 &&
                  (kWidestBlock & (kWidestBlock - 1)) == 0 && kNarrowestBlock <= kWidestBlock,
              "block widths are powers of two");
static_assert(kPageSize % kWidestStep == 0, "an aligned wide step never crosses a page");

}  // namespace kwirlax::detail
