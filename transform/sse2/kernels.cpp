// The SSE2 kernels. Each works on whole 16-byte blocks while they fit the
// text and the output, then hands the rest to the byte-by-byte kernel, which
// finishes exactly at the bound.
#include "transform/vector_paths.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "transform/characters.h"
#include "transform/leet_table.h"
#include "transform/scalar/kernels.h"
#include "transform/scalar/pairs.h"
#include "transform/sse2/blocks.h"
#include "transform/sse2/kernels.h"

// Every function of this file is compiled for SSE2, which the dispatch
// takes only after its run-time check; the kernels it calls realign the
// stack.
#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("sse2")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::sse2 {

using Block = Block16;

#include "transform/generic/terminated_text.h"

namespace {

// The 16 bytes in reverse order, with SSE2 shuffles only: swap the 32-bit
// quarters, then the 16-bit halves within each, then the bytes within each.
KWIRLAX_PATH_CODE inline Block ReverseBlock(Block block) {
  __m128i v = _mm_shuffle_epi32(block.v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  return {_mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8))};
}

}  // namespace

#include "transform/generic/ascii_prefix.h"
#include "transform/generic/backwards.h"
#include "transform/generic/pair_bits.h"
#include "transform/generic/pairs.h"

namespace {

// Leet by entry stores: a block without letters is stored as it is; in any
// other block, each byte's table entry is stored whole (leet::kEntryWidth
// bytes), and the next byte's store overwrites what passes its replacement.
// The last lane's store starts at most kLongestReplacement bytes a lane on,
// so a block's stores end at most kEntryStoreBlockRoom bytes on:
// 15 * 4 + 4 = 64.
constexpr std::size_t kEntryStoreBlockRoom =
    (Block::kSize - 1) * leet::kLongestReplacement + leet::kEntryWidth;
static_assert(kEntryStoreBlockRoom >= Block::kSize * leet::kLongestReplacement,
              "the room holds the block's whole output");
// What the entry stores reach past the block's own output: the last entry's
// padding, since every replacement is at least 1 byte.
constexpr std::size_t kEntryStoreOverhang = leet::kEntryWidth - 1;
// A block runs only while this many text bytes follow it: each makes at
// least one output byte, so the overhang lies inside the whole result and is
// overwritten by what follows.
constexpr std::size_t kTextAfterEntryStoreBlock = kEntryStoreOverhang;
static_assert(kEntryStoreBlockRoom <= kLargestBlockRoom &&
                  kTextAfterEntryStoreBlock <= kLongestTextAfterBlock,
              "the kernel tests sweep past the entry stores' room and the text they need after");

}  // namespace

// Each block runs only while its stores fit the output and enough text
// follows it, so that no store reaches past the end of the whole result.
// One loop for the table's own form, the fastest, and one for every other.
template <bool kTableForm>
KWIRLAX_PATH_CODE inline std::size_t LeetIn(std::string_view text, char* out, std::size_t limit,
                                            leet::UForm form) {
  const Block caseBit = Block::Splat(kCaseBit);
  std::size_t i = 0;
  std::size_t pos = 0;
  for (; i + Block::kSize + kTextAfterEntryStoreBlock <= text.size() &&
         pos + kEntryStoreBlockRoom <= limit;
       i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    if (InRange26(v | caseBit, 'a').Bits() == 0) {
      v.Store(out + pos);
      pos += Block::kSize;
      continue;
    }
    for (std::size_t k = i; k < i + Block::kSize; ++k) {
      const bool afterSpace = k == 0 || text[k - 1] == ' ';
      const auto byte = static_cast<unsigned char>(text[k]);
      const leet::Entry& entry = kTableForm ? leet::runTimeTables.table.entries[afterSpace][byte]
                                            : leet::EntryFor(form, afterSpace, byte);
      std::memcpy(out + pos, entry.bytes, leet::kEntryWidth);
      pos += entry.length;
    }
  }
  return scalar::LeetFrom(text, i, out, pos, limit, form);
}

KWIRLAX_PATH_KERNEL std::size_t Leet(std::string_view text, char* out, std::size_t limit,
                                     leet::UForm form) {
  if (form == leet::UForm::Circumflex) return LeetIn<true>(text, out, limit, form);
  return LeetIn<false>(text, out, limit, form);
}

#include "transform/sse2/leet_growth.h"
#include "transform/sse2/leet_pairs.h"

// The leet size of a block at a time, from the compares of the growing
// letters, while its leet fits whole; the block that does not goes byte by
// byte. UTF-8's u is one byte longer than the table's.
KWIRLAX_PATH_KERNEL std::size_t LeetFit(std::string_view text, std::size_t limit, leet::UForm form,
                                        std::size_t& size) {
  const Block uExtra = Block::Splat(form == leet::UForm::Utf8Circumflex ? 1 : 0);
  Block previous = Block::Splat(' ');  // the start counts as a space
  std::size_t i = 0;
  std::size_t fitted = 0;
  for (; i + Block::kSize <= text.size(); i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    const Block longerU = ((v | Block::Splat(0x20)) == Block::Splat('u')) & uExtra;
    const std::size_t blockSize =
        Block::kSize +
        Block::AddByteSums(Block::Zero(), AddLeetGrowth(longerU, v, previous)).SumOfSums();
    if (blockSize > limit - fitted) break;
    fitted += blockSize;
    previous = v;
  }
  size = fitted;
  return scalar::LeetFitFrom(text, i, limit, form, size);
}

}  // namespace kwirlax::detail::sse2

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
