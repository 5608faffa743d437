// The leet size of whole 16-byte blocks, written once for the SSE2 and SSSE3
// kernels: the counting and its flushes, which sum the byte counters with
// SSE2's sum of absolute differences (Block16::AddByteSums), 16 lanes.
//
// Included inside a path's namespace, after the path has
// - included sse2/blocks.h, which brings transform/block_contract.h and
//   with it leet_table.h;
// - named Block16 its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - defined AddLeetGrowth(Block counts, Block v, Block previous): counts
//   plus what each lane of the block v adds to the text's size, previous
//   being the block before.
// The block's operations that it takes: Load, Splat, Zero, AddByteSums and
// SumOfSums.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "sse2/leet_size.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "sse2/leet_size.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "sse2/leet_size.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include <type_traits>

#include "transform/block_contract.h"

static_assert(std::is_same_v<Block, Block16>,
              "transform/sse2/leet_size.h: the path names Block16 its block type Block, whose "
              "AddByteSums sums 16 lanes");
static_assert(sizeof(AddLeetGrowth(Block::Zero(), Block::Zero(), Block::Zero())) == sizeof(Block),
              "transform/sse2/leet_size.h: the path defines "
              "AddLeetGrowth(Block counts, Block v, Block previous) first");

namespace {

// The leet size is summed in byte counters, one a lane, each growing in a
// block by at most what a replacement adds to its byte: the extra bytes of a
// growing letter, or one for an f after a space. They are added into the
// total every kBlocksPerSizeFlush blocks, before any can pass 255.
constexpr std::size_t kLargestLaneAdd = leet::kLongestReplacement - 1;
static_assert(leet::kFAfterSpace.size() - 1 <= kLargestLaneAdd,
              "an f after a space adds no more than the longest replacement");
constexpr std::size_t kBlocksPerSizeFlush = 255 / kLargestLaneAdd;
static_assert(kBlocksPerSizeFlush * kLargestLaneAdd <= 255, "a byte counter never wraps");

}  // namespace

KWIRLAX_PATH_KERNEL std::size_t LeetSize(std::string_view text) {
  Block previous = Block::Splat(' ');  // the start counts as a space
  Block sums = Block::Zero();
  std::size_t i = 0;
  while (i + Block::kSize <= text.size()) {
    Block counts = Block::Zero();
    for (std::size_t block = 0; block < kBlocksPerSizeFlush && i + Block::kSize <= text.size();
         ++block, i += Block::kSize) {
      const Block v = Block::Load(text.data() + i);
      counts = AddLeetGrowth(counts, v, previous);
      previous = v;
    }
    sums = Block::AddByteSums(sums, counts);
  }
  return i + sums.SumOfSums() + leet::SizeFrom(text, i);
}
