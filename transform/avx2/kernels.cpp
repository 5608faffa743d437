// The AVX2 kernels: 32-byte blocks, then 16-byte ones where the SSSE3
// packing finishes leet, then the byte-by-byte kernel for the rest.
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transform/avx2/blocks.h"
#include "transform/avx2/kernels.h"
#include "transform/characters.h"
#include "transform/leet_table.h"
#include "transform/scalar/kernels.h"
#include "transform/scalar/pairs.h"
#include "transform/sse2/blocks.h"
#include "transform/ssse3/kernels.h"

// Every function of this file is compiled for AVX2, which the dispatch
// takes only after its run-time check; the kernels it calls realign the
// stack.
#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("avx2")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::avx2 {

using Block = Block32;

#include "transform/generic/leet_look_up.h"
#include "transform/generic/terminated_text.h"
#include "transform/ssse3/leet.h"

namespace {

// A 32-byte block's leet is its two 16-byte halves, each looked up by the
// same shuffles and packed as the SSSE3 kernel packs a block (PackLeet).
constexpr std::size_t kHalvesPerBlock = Block::kSize / Block16::kSize;

// Half h (0 low, 1 high) of a 32-byte block's planes.
KWIRLAX_PATH_CODE inline LeetPlanes<Block16> Half(const LeetPlanes<Block>& planes, int h) {
  if (h == 0) {
    return {{LowHalf(planes.bytes[0]), LowHalf(planes.bytes[1])},
            LowHalf(planes.row),
            LowHalf(planes.length)};
  }
  return {{HighHalf(planes.bytes[0]), HighHalf(planes.bytes[1])},
          HighHalf(planes.row),
          HighHalf(planes.length)};
}

// The halves' shuffle stores, one after the other: a block's stores end at
// most kHalvesPerBlock shuffle-store rooms on, and reach past the block's
// output only as far as the second half's do.
constexpr std::size_t kShuffleStoreBlock32Room = kHalvesPerBlock * kShuffleStoreBlockRoom;
constexpr std::size_t kTextAfterShuffleStoreBlock32 = kShuffleStoreOverhang;
static_assert(kShuffleStoreBlock32Room <= kLargestBlockRoom &&
                  kTextAfterShuffleStoreBlock32 <= kLongestTextAfterBlock,
              "the kernel tests sweep past the halves' room and the text they need after");

}  // namespace

// Leet: the look-up 32 lanes at a time, then each half packed as the SSSE3
// kernel packs a block. Each block runs only while its stores fit the output
// and enough text follows it, so that no store reaches past the end of the
// whole result.
KWIRLAX_PATH_KERNEL std::size_t Leet(std::string_view text, char* out, std::size_t limit,
                                     leet::UForm form) {
  const leet::RowTables& tables = leet::kRowTablesFor[static_cast<int>(form)];
  Block previous = Block::Splat(' ');  // the start counts as a space
  std::size_t i = 0;
  std::size_t pos = 0;
  for (; i + Block::kSize + kTextAfterShuffleStoreBlock32 <= text.size() &&
         pos + kShuffleStoreBlock32Room <= limit;
       i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    const LeetPlanes<Block> planes = LookUpLeet(v, previous, tables);
    previous = v;
    pos = PackLeet(Half(planes, 0), out, pos, tables);
    pos = PackLeet(Half(planes, 1), out, pos, tables);
  }
  // What is left of a short text or the room, 16 bytes a step first.
  pos = LeetBlocks(text, i, out, pos, limit, tables);
  return scalar::LeetFrom(text, i, out, pos, limit, form);
}

namespace {

// A block's leet size: its halves added first (at most 4 a lane, so that
// they add up in bytes), then one 16-byte sum.
KWIRLAX_PATH_CODE inline std::size_t SumOfLeetLengths(Block length) {
  return Block16::AddByteSums(Block16::Zero(), LowHalf(length) + HighHalf(length)).SumOfSums();
}

}  // namespace

// As SSSE3's, 32 bytes a block.
KWIRLAX_PATH_KERNEL std::size_t LeetFit(std::string_view text, std::size_t limit, leet::UForm form,
                                        std::size_t& size) {
  const std::size_t i = LeetFitOfBlocks<Block, SumOfLeetLengths>(
      text, limit, leet::kRowTablesFor[static_cast<int>(form)], size);
  return scalar::LeetFitFrom(text, i, limit, form, size);
}

namespace {

// The halves swapped (0x4E picks the 64-bit quarters 2, 3, 0, 1), then each
// reversed by one byte shuffle.
KWIRLAX_PATH_CODE inline Block ReverseBlock(Block block) {
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return {_mm256_shuffle_epi8(_mm256_permute4x64_epi64(block.v, 0x4E), reverse)};
}

// What ShuffleLanes adds to each index: 16 in the high half, so that in
// either half bit 4 says whether the lane is the other half's.
KWIRLAX_PATH_CODE inline Block ShuffleBias() {
  return {_mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 16, 16, 16, 16, 16,
                           16, 16, 16, 16, 16, 16, 16, 16, 16, 16)};
}

// Any lane to any lane: byte shuffles work within each half, so v and v
// with its halves swapped (as ReverseBlock swaps them) are shuffled by
// index, and bit 4 of the index, moved to the top bit, picks the swapped.
KWIRLAX_PATH_CODE inline Block ShuffleLanes(Block v, Block index) {
  const __m256i swapped = _mm256_permute4x64_epi64(v.v, 0x4E);
  return {_mm256_blendv_epi8(_mm256_shuffle_epi8(v.v, index.v),
                             _mm256_shuffle_epi8(swapped, index.v), _mm256_slli_epi16(index.v, 3))};
}

KWIRLAX_PATH_CODE inline Block LaneMax(Block a, Block b) { return {_mm256_max_epu8(a.v, b.v)}; }

KWIRLAX_PATH_CODE inline Block HighNibbles(Block v) {
  return {_mm256_and_si256(_mm256_srli_epi16(v.v, 4), _mm256_set1_epi8(0x0F))};
}

}  // namespace

#include "transform/generic/ascii_prefix.h"
#include "transform/generic/backwards.h"
#include "transform/generic/marks.h"
#include "transform/generic/pair_bits.h"
#include "transform/generic/pairs.h"
#include "transform/generic/utf8_plain.h"

// Plain blocks 32 bytes at a time, then the SSSE3 kernel for the rest: its
// masks and the walk.
KWIRLAX_PATH_KERNEL std::size_t Utf8Backwards(const char* text, std::size_t first, std::size_t from,
                                              char* out) {
  const utf8_units::Ends at = utf8_units::PlainBlocks(text, first, {from, out});
  return ssse3::Utf8Backwards(text, first, at.from, at.to);
}

}  // namespace kwirlax::detail::avx2

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
