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

#include "transform/leet_table.h"
#include "transform/scalar/kernels.h"
#include "transform/sse2/blocks.h"
#include "transform/sse2/kernels.h"

// Every function of this file is compiled for SSE2, which the dispatch
// takes only after its run-time check; the kernels it calls realign the
// stack.
#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("sse2")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::sse2 {
namespace {

// TextLength's wide step: four aligned blocks, whose byte-wise minimum is 0
// exactly where one of them has a NUL. Taken only from a multiple of its own
// size, which divides the page, so that it never reads into a page that
// holds none of the text.
constexpr std::size_t kBlocksPerWideStep = 4;
constexpr std::size_t kWideStep = kBlocksPerWideStep * kBlockSize;
static_assert(kPageSize % kWideStep == 0, "an aligned wide step never crosses a page");

}  // namespace

// Aligned blocks never cross a page, so reading the whole block that holds
// the NUL touches no page without text bytes; the bytes after the NUL are
// ignored. That read is beyond the object, so it is not instrumented.
__attribute__((no_sanitize("address"))) KWIRLAX_PATH_KERNEL std::size_t TextLength(
    const char* text, std::size_t bound) {
  const __m128i zero = _mm_setzero_si128();
  const std::size_t skew = reinterpret_cast<std::uintptr_t>(text) & (kBlockSize - 1);
  // The first block, with the bits of the bytes before the text shifted out.
  const unsigned nul = NulBits(text - skew) >> skew;
  if (nul != 0) {
    const std::size_t length = static_cast<std::size_t>(__builtin_ctz(nul));
    return length < bound ? length : bound;
  }
  std::size_t length = kBlockSize - skew;
  // Single blocks up to a wide step's boundary, then wide steps.
  while (length < bound) {
    const char* p = text + length;
    __m128i any;
    const bool wide = (reinterpret_cast<std::uintptr_t>(p) & (kWideStep - 1)) == 0;
    if (wide) {
      any = _mm_min_epu8(_mm_min_epu8(LoadAlignedPastEnd(p), LoadAlignedPastEnd(p + kBlockSize)),
                         _mm_min_epu8(LoadAlignedPastEnd(p + 2 * kBlockSize),
                                      LoadAlignedPastEnd(p + 3 * kBlockSize)));
    } else {
      any = LoadAlignedPastEnd(p);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0) {
      // Find the NUL block by block: it is in one of at most four.
      for (;; length += kBlockSize) {
        const unsigned found = NulBits(text + length);
        if (found != 0) {
          length += static_cast<std::size_t>(__builtin_ctz(found));
          return length < bound ? length : bound;
        }
      }
    }
    length += wide ? kWideStep : kBlockSize;
  }
  return bound;
}

namespace {

// Mixed case of one 16-byte block. carry holds, in every byte, the parity of
// the letters before the block, and moves on by the block's own. A
// lower-case letter is capitalised when the parity of the letters up to and
// including it is odd.
// Example, a block starting "ab 1c" after an odd number of letters (carry 1):
//   letter bits  1 1 0 0 1 ...
//   running xor  1 0 0 0 1 ...  (each lane: parity of the lanes up to it)
//   ^ carry      0 1 1 1 0 ...  -> b is capitalised: "aB 1c"
// and the new carry is the old one xor the block's last running lane.
KWIRLAX_PATH_CODE inline __m128i MixedCaseBlock(__m128i v, __m128i& carry) {
  const __m128i lower = InRange26(v, 'a');
  const __m128i letter = InRange26(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a');
  // Prefix xor by doubling shifts: after them lane k holds lanes 0..k.
  __m128i running = _mm_and_si128(letter, _mm_set1_epi8(1));
  running = _mm_xor_si128(running, _mm_slli_si128(running, 1));
  running = _mm_xor_si128(running, _mm_slli_si128(running, 2));
  running = _mm_xor_si128(running, _mm_slli_si128(running, 4));
  running = _mm_xor_si128(running, _mm_slli_si128(running, 8));
  const __m128i capitalise = _mm_and_si128(_mm_xor_si128(running, carry), lower);
  // The block's own parity, its last running lane, spread to all lanes.
  __m128i last = LastByte(running);
  last = _mm_unpacklo_epi8(last, last);
  last = _mm_shuffle_epi32(_mm_shufflelo_epi16(last, 0), 0);
  carry = _mm_xor_si128(carry, last);
  return _mm_sub_epi8(v, _mm_slli_epi16(capitalise, 5));
}

KWIRLAX_PATH_CODE inline unsigned Parity(__m128i carry) {
  return static_cast<unsigned>(_mm_cvtsi128_si32(carry)) & 1u;
}

}  // namespace

KWIRLAX_PATH_KERNEL void MixedCase(std::string_view text, std::size_t n, char* out) {
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + kBlockSize <= n; i += kBlockSize) {
    Store(out + i, MixedCaseBlock(Load(text.data() + i), carry));
  }
  scalar::MixedCaseFrom(text, i, n, out, Parity(carry));
}

// Mixed case of a NUL-terminated text in one pass: blocks, each checked for
// the NUL before it is written; the block with the NUL, or one that would
// pass the bound, is finished byte by byte.
KWIRLAX_PATH_KERNEL std::size_t MixedCaseOfTerminated(const char* text, std::size_t bound,
                                                      char* out) {
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + kBlockSize <= bound && CanReadBlock(text + i); i += kBlockSize) {
    const __m128i v = LoadPastEnd(text + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0) break;
    Store(out + i, MixedCaseBlock(v, carry));
  }
  unsigned parity = Parity(carry);
  return scalar::MixedCaseOfTerminatedFrom(text, i, bound, out, parity);
}

namespace {

// The 16 bytes in reverse order, with SSE2 shuffles only: swap the 32-bit
// quarters, then the 16-bit halves within each, then the bytes within each.
KWIRLAX_PATH_CODE inline __m128i Reverse(__m128i v) {
  v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

}  // namespace

// out[j, j + 16) is the block that ends 16 bytes before text's end, minus j,
// reversed: for a text "0123...XYZ" of size s, out[0, 16) = reversed
// text[s - 16, s), out[16, 32) = reversed text[s - 32, s - 16), ...
KWIRLAX_PATH_KERNEL void Backwards(std::string_view text, std::size_t n, char* out) {
  std::size_t j = 0;
  for (; j + kBlockSize <= n; j += kBlockSize) {
    Store(out + j, Reverse(Load(text.data() + text.size() - j - kBlockSize)));
  }
  scalar::BackwardsFrom(text, j, n, out);
}

namespace {

// Leet: a block without letters is stored as it is; in any other block,
// each byte's table entry is stored whole (leet::kEntryWidth bytes), and the
// next byte's store overwrites what passes its replacement. The last lane's
// store starts at most kLongestReplacement bytes a lane on, so a block's
// stores end at most kLeetBlockRoom bytes on: 15 * 4 + 8 = 68.
constexpr std::size_t kLeetBlockRoom =
    (kBlockSize - 1) * leet::kLongestReplacement + leet::kEntryWidth;
static_assert(kLeetBlockRoom >= kBlockSize * leet::kLongestReplacement,
              "the room holds the block's whole output");
// What the stores reach past the block's own output: the last entry's
// padding, since every replacement is at least 1 byte.
constexpr std::size_t kLeetStoreOverhang = leet::kEntryWidth - 1;
// A block runs only while this many text bytes follow it: each makes at
// least one output byte, so the overhang lies inside the whole result and is
// overwritten by what follows.
constexpr std::size_t kTextAfterLeetBlock = kLeetStoreOverhang;

}  // namespace

// Each block runs only while its stores fit the output and enough text
// follows it, so that no store reaches past the end of the whole result.
KWIRLAX_PATH_KERNEL std::size_t Leet(std::string_view text, char* out, std::size_t limit) {
  const __m128i caseBit = _mm_set1_epi8(0x20);
  std::size_t i = 0;
  std::size_t pos = 0;
  for (; i + kBlockSize + kTextAfterLeetBlock <= text.size() && pos + kLeetBlockRoom <= limit;
       i += kBlockSize) {
    const __m128i v = Load(text.data() + i);
    if (_mm_movemask_epi8(InRange26(_mm_or_si128(v, caseBit), 'a')) == 0) {
      Store(out + pos, v);
      pos += kBlockSize;
      continue;
    }
    for (std::size_t k = i; k < i + kBlockSize; ++k) {
      const bool afterSpace = k == 0 || text[k - 1] == ' ';
      const leet::Entry& entry =
          leet::kTable.entries[afterSpace][static_cast<unsigned char>(text[k])];
      std::memcpy(out + pos, entry.bytes, leet::kEntryWidth);
      pos += entry.length;
    }
  }
  return scalar::LeetFrom(text, i, out, pos, limit);
}

// The leet size of whole blocks, counted as the text's size plus what the
// growing letters add (kGrowingLetters, taken from the rows), plus one for
// each f that becomes "ph".
KWIRLAX_PATH_KERNEL std::size_t LeetSize(std::string_view text) {
  const __m128i caseBit = _mm_set1_epi8(0x20);
  __m128i previous = _mm_cvtsi32_si128(' ');
  __m128i total = _mm_setzero_si128();
  std::size_t i = 0;
  while (i + kBlockSize <= text.size()) {
    __m128i counts = _mm_setzero_si128();
    for (std::size_t block = 0; block < kBlocksPerSizeFlush && i + kBlockSize <= text.size();
         ++block, i += kBlockSize) {
      const __m128i v = Load(text.data() + i);
      const __m128i folded = _mm_or_si128(v, caseBit);
      const __m128i ph =
          _mm_and_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('f')), AfterSpace(v, previous));
      previous = LastByte(v);
      counts = _mm_sub_epi8(counts, ph);
      for (const leet::Growth& growth : leet::kGrowingLetters) {
        const __m128i match = _mm_cmpeq_epi8(folded, _mm_set1_epi8(growth.letter));
        counts = _mm_add_epi8(counts,
                              _mm_and_si128(match, _mm_set1_epi8(static_cast<char>(growth.extra))));
      }
    }
    total = AddCounts(total, counts);
  }
  return i + SumOfHalves(total) + scalar::LeetSizeFrom(text, i);
}

}  // namespace kwirlax::detail::sse2

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
