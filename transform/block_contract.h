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
#include <cstdint>
#include <type_traits>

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

// A block's masks (Bits, NulBits) hold a bit a lane, lane 0 in bit 0: a
// type as wide as the block, so that a wider block cannot lose lanes to it.
template <std::size_t kLanes>
using MaskFor = std::conditional_t<(kLanes <= 32), std::uint32_t, std::uint64_t>;

// The lowest set bit's place in a mask that is not 0.
template <typename Mask>
constexpr std::size_t LowestSetBit(Mask mask) {
  static_assert(sizeof(Mask) == 4 || sizeof(Mask) == 8, "a mask of 32 or 64 bits");
  if constexpr (sizeof(Mask) == 8) {
    return static_cast<std::size_t>(__builtin_ctzll(mask));
  } else {
    return static_cast<std::size_t>(__builtin_ctz(mask));
  }
}

// Whether a block type's mask has a bit for each of its lanes.
template <typename Block>
constexpr bool MaskHoldsEveryLane() {
  return sizeof(typename Block::Mask) * 8 >= Block::kSize;
}

static_assert((kNarrowestBlock & (kNarrowestBlock - 1)) == 0 &&
                  (kWidestBlock & (kWidestBlock - 1)) == 0 && kNarrowestBlock <= kWidestBlock,
              "block widths are powers of two");
static_assert(kPageSize % kWidestStep == 0, "an aligned wide step never crosses a page");

}  // namespace kwirlax::detail
