// What the kernels of 16-byte blocks (SSE2, SSSE3, and AVX2 where it works a
// half at a time) share: the block and page sizes, the loads, among them
// those that may pass the text's NUL, the page check, and the byte before
// each lane. Internal to each file that includes it, so that each is
// inlined into the kernels of its own instruction set and no copy of one
// set's code can stand in for another's.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "transform/leet_table.h"
#include "transform/vector_paths.h"

namespace kwirlax::detail {
namespace {

// The smallest x86 page, which divides every larger one: a read that stays
// in the page of a text byte cannot fault.
inline constexpr std::size_t kPageSize = 4096;

inline constexpr std::size_t kBlockSize = sizeof(__m128i);
static_assert(kPageSize % kBlockSize == 0, "an aligned block never crosses a page");

// The leet size is summed in byte counters, one a lane, each growing in a
// block by at most what a replacement adds to its byte: the extra bytes of a
// growing letter, or one for an f after a space. They are added into the
// total every kBlocksPerSizeFlush blocks, before any can pass 255.
inline constexpr std::size_t kLargestLaneAdd = leet::kLongestReplacement - 1;
static_assert(leet::kFAfterSpace.size() - 1 <= kLargestLaneAdd,
              "an f after a space adds no more than the longest replacement");
inline constexpr std::size_t kBlocksPerSizeFlush = 255 / kLargestLaneAdd;
static_assert(kBlocksPerSizeFlush * kLargestLaneAdd <= 255, "a byte counter never wraps");

KWIRLAX_TARGET("sse2") inline __m128i Load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
KWIRLAX_TARGET("sse2") inline void Store(char* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
KWIRLAX_TARGET("sse2") inline __m128i LoadTable(const std::uint8_t* table) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

// Loads that may read past the text's NUL, within a page that holds text
// bytes, where the bytes past the NUL are ignored. Those reads are beyond
// the object, so they are not instrumented.
__attribute__((no_sanitize("address"))) KWIRLAX_TARGET("sse2") inline __m128i
    LoadAlignedPastEnd(const char* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}
__attribute__((no_sanitize("address"))) KWIRLAX_TARGET("sse2") inline __m128i
    LoadPastEnd(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The NUL bytes of the aligned block at p, one bit each, which may lie past
// the text's NUL.
KWIRLAX_TARGET("sse2") inline unsigned NulBits(const char* p) {
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(LoadAlignedPastEnd(p), _mm_setzero_si128())));
}

// Whether a block of a NUL-terminated text may be read at p, which is part
// of it: yes when it stays in p's page; else only when the text has no NUL
// before the page ends, so that it goes on in the next page. That is read as
// the aligned block that ends the page, its bits before p shifted out:
//   p at offset 4090: block 4080-4095, bits of 4080-4089 dropped, and bytes
//   4090-4095 must hold no NUL.
KWIRLAX_TARGET("sse2") inline bool CanReadBlock(const char* p) {
  const std::size_t offset = reinterpret_cast<std::uintptr_t>(p) & (kPageSize - 1);
  if (offset <= kPageSize - kBlockSize) return true;
  const char* last = p - offset + kPageSize - kBlockSize;
  return (NulBits(last) >> (p - last)) == 0;
}

// Bytes of v in [first, first + 25] as 0xFF: one signed compare after a
// shift that moves the range to the bottom of the signed bytes.
KWIRLAX_TARGET("sse2") inline __m128i InRange26(__m128i v, char first) {
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - first));
  return _mm_cmplt_epi8(_mm_add_epi8(v, shift), _mm_set1_epi8(static_cast<char>(0x80 + 26)));
}

// Bytes whose text byte before is a space, as 0xFF: the block shifted up by
// one byte, with the last byte of the block before (previous) in lane 0.
KWIRLAX_TARGET("sse2") inline __m128i AfterSpace(__m128i v, __m128i previous) {
  return _mm_cmpeq_epi8(_mm_or_si128(_mm_slli_si128(v, 1), previous), _mm_set1_epi8(' '));
}

// The last byte of a block, in lane 0: the byte before the next block.
KWIRLAX_TARGET("sse2") inline __m128i LastByte(__m128i v) { return _mm_srli_si128(v, 15); }

// The sum of a block of byte counters (kBlocksPerSizeFlush blocks' worth),
// added to total's two 64-bit halves.
KWIRLAX_TARGET("sse2") inline __m128i AddCounts(__m128i total, __m128i counts) {
  return _mm_add_epi64(total, _mm_sad_epu8(counts, _mm_setzero_si128()));
}
KWIRLAX_TARGET("sse2") inline std::size_t SumOfHalves(__m128i total) {
  return static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
}

}  // namespace
}  // namespace kwirlax::detail
