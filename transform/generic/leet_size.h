// The leet size of whole blocks, written once: the counting and its flushes.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h and
//   with it leet_table.h, and scalar/kernels.h;
// - named its block type Block, a 16-byte one, for AddByteSums;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - defined AddLeetGrowth(Block counts, Block v, Block previous): counts
//   plus what each lane of the block v adds to the text's size, previous
//   being the block before.
// The block's operations that it takes: Load, Splat, Zero, AddByteSums and
// SumOfSums.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/leet_size.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/leet_size.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/leet_size.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include "transform/block_contract.h"

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock,
              "transform/generic/leet_size.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h");
static_assert(Block::kSize == 16, "transform/generic/leet_size.h: AddByteSums sums 16 lanes");
static_assert(sizeof(AddLeetGrowth(Block::Zero(), Block::Zero(), Block::Zero())) == sizeof(Block),
              "transform/generic/leet_size.h: the path defines "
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
  return i + sums.SumOfSums() + scalar::LeetSizeFrom(text, i);
}
