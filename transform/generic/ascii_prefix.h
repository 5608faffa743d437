// The length of a text's plain ASCII start, written once for every block
// width.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h, and
//   scalar/kernels.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set.
// The block's operations that it takes: Load and Bits.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/ascii_prefix.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/ascii_prefix.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/ascii_prefix.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include "transform/block_contract.h"

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock,
              "transform/generic/ascii_prefix.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h");
static_assert(MaskHoldsEveryLane<Block>(),
              "transform/generic/ascii_prefix.h: the block's Mask has a bit for each lane");

KWIRLAX_PATH_KERNEL std::size_t AsciiPrefix(const char* text, std::size_t n) {
  std::size_t i = 0;
  for (; i + Block::kSize <= n; i += Block::kSize) {
    const Block::Mask high = Block::Load(text + i).Bits();
    if (high != 0) return i + LowestSetBit(high);
  }
  return i + scalar::AsciiPrefix(text + i, n - i);
}
