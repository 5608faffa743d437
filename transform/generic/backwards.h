// Backwards by whole blocks, written once for every block width.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h,
//   and scalar/kernels.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - defined ReverseBlock(Block v): the block's bytes in reverse order.
// The block's operations that it takes: Load and Store.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/backwards.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/backwards.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/backwards.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include "transform/block_contract.h"

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock,
              "transform/generic/backwards.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h");
static_assert(sizeof(ReverseBlock(Block::Load(nullptr))) == sizeof(Block),
              "transform/generic/backwards.h: the path defines ReverseBlock(Block) first");

// out[j, j + kSize) is the block that ends j bytes before text's end,
// reversed: for a text "0123...XYZ" of size s, out[0, kSize) = reversed
// text[s - kSize, s), then reversed text[s - 2 kSize, s - kSize), ...
KWIRLAX_PATH_KERNEL void Backwards(std::string_view text, std::size_t n, char* out) {
  std::size_t j = 0;
  for (; j + Block::kSize <= n; j += Block::kSize) {
    ReverseBlock(Block::Load(text.data() + text.size() - j - Block::kSize)).Store(out + j);
  }
  scalar::BackwardsFrom(text, j, n, out);
}
