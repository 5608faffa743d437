// What a 16-byte block adds to its leet size, by SSE2 compares against the
// growing letters: shared by the SSE2 leet size and the SSE2 leet fit.
//
// Included inside a path's namespace, after the path has included <utility>,
// sse2/blocks.h and transform/leet_table.h, named Block16 its block type
// Block and defined KWIRLAX_PATH_CODE for its instruction set.
#ifndef KWIRLAX_PATH_CODE
#error "sse2/leet_growth.h needs KWIRLAX_PATH_CODE, the path's target"
#endif

namespace {

// One compare a growing letter, spelled out at compile time so that each
// letter and its extra bytes are constants rather than splats in the loop.
template <std::size_t... k>
KWIRLAX_PATH_CODE inline Block AddGrowingLetters(Block counts, Block folded,
                                                 std::index_sequence<k...>) {
  ((counts = counts + ((folded == Block::Splat(leet::kGrowingLetters[k].letter)) &
                       Block::Splat(static_cast<char>(leet::kGrowingLetters[k].extra)))),
   ...);
  return counts;
}

// counts plus what each lane of the block v adds to the leet size, previous
// being the block before: the extra bytes of each growing letter
// (kGrowingLetters, taken from the rows), and one for each f that becomes
// "ph". u counts as the table's, one byte.
KWIRLAX_PATH_CODE inline Block AddLeetGrowth(Block counts, Block v, Block previous) {
  const Block folded = v | Block::Splat(0x20);
  counts = counts -
           ((folded == Block::Splat('f')) & (Block::ByteBefore(v, previous) == Block::Splat(' ')));
  return AddGrowingLetters(counts, folded,
                           std::make_index_sequence<leet::kGrowingLetters.size()>());
}

}  // namespace
