// The SSSE3 kernels: byte shuffles on 16-byte blocks, then the byte-by-byte
// kernel for the rest.
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "transform/grapheme.h"
#include "transform/grapheme_table.h"
#include "transform/leet_table.h"
#include "transform/scalar/kernels.h"
#include "transform/scalar/pairs.h"
#include "transform/sse2/blocks.h"
#include "transform/ssse3/kernels.h"

// Every function of this file is compiled for SSSE3, which the dispatch
// takes only after its run-time check; the kernels it calls realign the
// stack.
#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("ssse3")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::ssse3 {

using Block = Block16;

#include "transform/generic/leet_look_up.h"
#include "transform/ssse3/leet.h"

namespace {

// One byte shuffle: lane k takes byte 15 - k.
KWIRLAX_PATH_CODE inline Block ReverseBlock(Block block) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return {_mm_shuffle_epi8(block.v, reverse)};
}

// What ShuffleLanes adds to each index: nothing, one shuffle takes any lane.
KWIRLAX_PATH_CODE inline Block ShuffleBias() { return Block::Zero(); }

// Any lane to any lane: one byte shuffle.
KWIRLAX_PATH_CODE inline Block ShuffleLanes(Block v, Block index) {
  return Block::Shuffle(v, index);
}

KWIRLAX_PATH_CODE inline Block LaneMax(Block a, Block b) { return {_mm_max_epu8(a.v, b.v)}; }

KWIRLAX_PATH_CODE inline Block HighNibbles(Block v) {
  return {_mm_and_si128(_mm_srli_epi16(v.v, 4), _mm_set1_epi8(0x0F))};
}

}  // namespace

#include "transform/generic/backwards.h"
#include "transform/generic/marks.h"
#include "transform/generic/pair_bits.h"
#include "transform/generic/utf8_units.h"
#include "transform/ssse3/leet_pairs.h"

KWIRLAX_PATH_KERNEL std::size_t LeetOfPairs(const CodePage& page, std::string_view text,
                                            std::size_t from, char* out, std::size_t pos,
                                            std::size_t limit) {
  if (page.leadRanges.count == 0) return scalar::LeetOfPairs(page, text, from, out, pos, limit);
  LeetOfPairsAt at = {
      from, pos, 0,
      from == 0 ? static_cast<unsigned char>(' ') : static_cast<unsigned char>(text[from - 1])};
  LeetOfPairBlocks16(page.leadRanges, text, at, out, limit,
                     leet::kRowTablesFor[static_cast<int>(page.u)]);
  return scalar::LeetOfPairsFrom(page, text, {at.i, at.trail != 0}, at.before, out, at.pos, limit);
}

KWIRLAX_PATH_KERNEL std::size_t Leet(std::string_view text, char* out, std::size_t limit,
                                     leet::UForm form) {
  std::size_t i = 0;
  const std::size_t pos =
      LeetBlocks(text, i, out, 0, limit, leet::kRowTablesFor[static_cast<int>(form)]);
  return scalar::LeetFrom(text, i, out, pos, limit, form);
}

namespace {

KWIRLAX_PATH_CODE inline std::size_t SumOfLeetLengths(Block length) {
  return Block::AddByteSums(Block::Zero(), length).SumOfSums();
}

}  // namespace

// The lengths of the look-up, a block's sum at a time while its leet fits
// whole; the block that does not goes byte by byte.
KWIRLAX_PATH_KERNEL std::size_t LeetFit(std::string_view text, std::size_t limit, leet::UForm form,
                                        std::size_t& size) {
  const std::size_t i = LeetFitOfBlocks<Block, SumOfLeetLengths>(
      text, limit, leet::kRowTablesFor[static_cast<int>(form)], size);
  return scalar::LeetFitFrom(text, i, limit, form, size);
}

}  // namespace kwirlax::detail::ssse3

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
