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
#include "transform/leet_table.h"
#include "transform/scalar/kernels.h"
#include "transform/sse2/blocks.h"
#include "transform/ssse3/leet.h"

// Every function of this file is compiled for AVX2, which the dispatch
// takes only after its run-time check; the kernels it calls realign the
// stack.
#define KWIRLAX_PATH_CODE KWIRLAX_TARGET("avx2")
#define KWIRLAX_PATH_KERNEL KWIRLAX_PATH_CODE KWIRLAX_REALIGN_STACK

namespace kwirlax::detail::avx2 {
namespace {

// As the SSE2 kernel's wide step: four aligned 32-byte blocks.
constexpr std::size_t kBlocksPerWideStep = 4;
constexpr std::size_t kWideStep = kBlocksPerWideStep * kBlock32Size;
static_assert(kPageSize % kWideStep == 0, "an aligned wide step never crosses a page");

}  // namespace

// As the SSE2 kernel, with aligned 32-byte loads and four of them a wide
// step.
__attribute__((no_sanitize("address"))) KWIRLAX_PATH_KERNEL std::size_t TextLength(
    const char* text, std::size_t bound) {
  const __m256i zero = _mm256_setzero_si256();
  const std::size_t skew = reinterpret_cast<std::uintptr_t>(text) & (kBlock32Size - 1);
  const unsigned first = NulBits32(text - skew) >> skew;
  if (first != 0) {
    const std::size_t length = static_cast<std::size_t>(__builtin_ctz(first));
    return length < bound ? length : bound;
  }
  std::size_t length = kBlock32Size - skew;
  while (length < bound) {
    const char* p = text + length;
    __m256i any;
    const bool wide = (reinterpret_cast<std::uintptr_t>(p) & (kWideStep - 1)) == 0;
    if (wide) {
      any = _mm256_min_epu8(
          _mm256_min_epu8(LoadAligned32PastEnd(p), LoadAligned32PastEnd(p + kBlock32Size)),
          _mm256_min_epu8(LoadAligned32PastEnd(p + 2 * kBlock32Size),
                          LoadAligned32PastEnd(p + 3 * kBlock32Size)));
    } else {
      any = LoadAligned32PastEnd(p);
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(any, zero)) != 0) {
      for (;; length += kBlock32Size) {
        const unsigned found = NulBits32(text + length);
        if (found != 0) {
          length += static_cast<std::size_t>(__builtin_ctz(found));
          return length < bound ? length : bound;
        }
      }
    }
    length += wide ? kWideStep : kBlock32Size;
  }
  return bound;
}

namespace {

// Mixed case of one 32-byte block, as the SSE2 kernel's block. The byte
// shifts of AVX2 work within each 16-byte half, so the prefix xor is done in
// each half, and the low half's total (its lane 15) is then spread over the
// high half:
//   letter bits    lanes 0-15: 1 1 0 ... 1 (odd total)  lanes 16-31: 1 0 ...
//   xor in halves              1 0 0 ... 1                           1 1 ...
//   ^ low total                unchanged                             0 0 ...
// so lane 16 holds the parity of lanes 0-16, as if shifted across. carry
// then moves on by the block's own parity, lane 31.
KWIRLAX_PATH_CODE inline __m256i MixedCaseBlock(__m256i v, __m256i& carry) {
  const __m256i lower = InRange26x32(v, 'a');
  const __m256i letter = InRange26x32(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), 'a');
  __m256i running = _mm256_and_si256(letter, _mm256_set1_epi8(1));
  running = _mm256_xor_si256(running, _mm256_slli_si256(running, 1));
  running = _mm256_xor_si256(running, _mm256_slli_si256(running, 2));
  running = _mm256_xor_si256(running, _mm256_slli_si256(running, 4));
  running = _mm256_xor_si256(running, _mm256_slli_si256(running, 8));
  const __m256i halfTotals = SpreadLane15(running);
  // 0x08: the low half zero, the high half the low half of halfTotals.
  running = _mm256_xor_si256(running, _mm256_permute2x128_si256(halfTotals, halfTotals, 0x08));
  const __m256i capitalise = _mm256_and_si256(_mm256_xor_si256(running, carry), lower);
  // Lane 31 spread over both halves (0x11: the high half twice).
  const __m256i total = SpreadLane15(running);
  carry = _mm256_xor_si256(carry, _mm256_permute2x128_si256(total, total, 0x11));
  return _mm256_sub_epi8(v, _mm256_slli_epi16(capitalise, 5));
}

KWIRLAX_PATH_CODE inline unsigned Parity(__m256i carry) {
  return static_cast<unsigned>(_mm256_cvtsi256_si32(carry)) & 1u;
}

}  // namespace

KWIRLAX_PATH_KERNEL void MixedCase(std::string_view text, std::size_t n, char* out) {
  __m256i carry = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + kBlock32Size <= n; i += kBlock32Size) {
    Store32(out + i, MixedCaseBlock(Load32(text.data() + i), carry));
  }
  scalar::MixedCaseFrom(text, i, n, out, Parity(carry));
}

// As the SSE2 kernel, 32 bytes a step.
KWIRLAX_PATH_KERNEL std::size_t MixedCaseOfTerminated(const char* text, std::size_t bound,
                                                      char* out) {
  __m256i carry = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + kBlock32Size <= bound && CanReadBlock32(text + i); i += kBlock32Size) {
    const __m256i v = Load32PastEnd(text + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())) != 0) break;
    Store32(out + i, MixedCaseBlock(v, carry));
  }
  unsigned parity = Parity(carry);
  return scalar::MixedCaseOfTerminatedFrom(text, i, bound, out, parity);
}

namespace {

// LookUpLeet for 32 lanes, each half's result in the 16-lane form that
// PackLeet takes. Byte shuffles work within each half, so every table is
// loaded into both.
KWIRLAX_PATH_CODE inline void LookUpLeet32(__m256i v, __m256i previous, LeetPlanes halves[2]) {
  const leet::RowTables& tables = leet::kRowTables;
  const __m256i folded = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
  const __m256i index = _mm256_sub_epi8(folded, _mm256_set1_epi8('a'));
  const __m256i toLowBits = _mm256_set1_epi8(0x70);
  const __m256i first = _mm256_adds_epu8(index, toLowBits);
  const __m256i second = _mm256_adds_epu8(_mm256_sub_epi8(index, _mm256_set1_epi8(16)), toLowBits);
  const __m256i row = _mm256_xor_si256(
      _mm256_or_si256(_mm256_shuffle_epi8(BroadcastTable(tables.rowOf[0]), first),
                      _mm256_shuffle_epi8(BroadcastTable(tables.rowOf[1]), second)),
      _mm256_set1_epi8(static_cast<char>(0x80)));
  const __m256i ph =
      _mm256_and_si256(_mm256_cmpeq_epi8(folded, _mm256_set1_epi8('f')),
                       _mm256_cmpeq_epi8(ByteBefore(v, previous), _mm256_set1_epi8(' ')));
  const __m256i unchanged = _mm256_andnot_si256(ph, _mm256_cmpgt_epi8(_mm256_setzero_si256(), row));
  const __m256i bytes0 = _mm256_or_si256(
      _mm256_shuffle_epi8(BroadcastTable(tables.bytes[0]), row),
      _mm256_or_si256(_mm256_and_si256(v, unchanged),
                      _mm256_and_si256(ph, _mm256_set1_epi8(leet::kFAfterSpace[0]))));
  const __m256i bytes1 =
      _mm256_or_si256(_mm256_shuffle_epi8(BroadcastTable(tables.bytes[1]), row),
                      _mm256_and_si256(ph, _mm256_set1_epi8(leet::kFAfterSpace[1])));
  const __m256i length = _mm256_add_epi8(
      _mm256_shuffle_epi8(BroadcastTable(tables.length), row),
      _mm256_or_si256(
          _mm256_and_si256(unchanged, _mm256_set1_epi8(1)),
          _mm256_and_si256(ph, _mm256_set1_epi8(static_cast<char>(leet::kFAfterSpace.size())))));
  halves[0] = {{_mm256_castsi256_si128(bytes0), _mm256_castsi256_si128(bytes1)},
               _mm256_castsi256_si128(row),
               _mm256_castsi256_si128(length)};
  halves[1] = {{_mm256_extracti128_si256(bytes0, 1), _mm256_extracti128_si256(bytes1, 1)},
               _mm256_extracti128_si256(row, 1),
               _mm256_extracti128_si256(length, 1)};
}

// A block is two halves packed one after the other as the SSSE3 kernel
// packs a block: its stores end at most two of that kernel's rooms on, and
// reach past the block's output only as far as the second half's do.
constexpr std::size_t kLeetBlock32Room = 2 * kLeetBlockRoom;
constexpr std::size_t kTextAfterLeetBlock32 = kTextAfterLeetBlock;

}  // namespace

// Leet: the look-up 32 lanes at a time, then each half packed as the SSSE3
// kernel packs a block. Each block runs only while its stores fit the output
// and enough text follows it, so that no store reaches past the end of the
// whole result.
KWIRLAX_PATH_KERNEL std::size_t Leet(std::string_view text, char* out, std::size_t limit) {
  __m256i previous = _mm256_set1_epi8(' ');  // the start counts as a space
  std::size_t i = 0;
  std::size_t pos = 0;
  for (; i + kBlock32Size + kTextAfterLeetBlock32 <= text.size() && pos + kLeetBlock32Room <= limit;
       i += kBlock32Size) {
    const __m256i v = Load32(text.data() + i);
    LeetPlanes halves[2];
    LookUpLeet32(v, previous, halves);
    previous = v;
    pos = PackLeet(halves[0], out, pos);
    pos = PackLeet(halves[1], out, pos);
  }
  // What is left of a short text or the room, 16 bytes a step first.
  pos = LeetBlocks(text, i, out, pos, limit);
  return scalar::LeetFrom(text, i, out, pos, limit);
}

// Backwards, 32 bytes a step: each half reversed by one byte shuffle, then
// the halves swapped (0x4E picks the 64-bit quarters 2, 3, 0, 1).
KWIRLAX_PATH_KERNEL void Backwards(std::string_view text, std::size_t n, char* out) {
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  std::size_t j = 0;
  for (; j + kBlock32Size <= n; j += kBlock32Size) {
    const __m256i v = Load32(text.data() + text.size() - j - kBlock32Size);
    Store32(out + j, _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, reverse), 0x4E));
  }
  scalar::BackwardsFrom(text, j, n, out);
}

}  // namespace kwirlax::detail::avx2

#undef KWIRLAX_PATH_KERNEL
#undef KWIRLAX_PATH_CODE

#endif  // KWIRLAX_HAVE_X86_PATHS
