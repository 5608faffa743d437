// The 16-byte block of the SSE2 and SSSE3 kernels (and of the AVX2 kernels'
// halves): its loads, among them those that may pass the text's NUL, its NUL
// bits, the byte before each lane, and the byte-wise operations that the
// kernels written once for every width (transform/generic/) take of a block.
// Internal to each file that includes it, so that each is inlined into the
// kernels of its own instruction set and no copy of one set's code can stand
// in for another's.
#pragma once

#include <emmintrin.h>
#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "transform/block_contract.h"
#include "transform/shared_splats.h"
#include "transform/vector_paths.h"

namespace kwirlax::detail {
namespace {

// Each operation names the least instruction set it needs (SSE2, or SSSE3
// for the byte shuffle), and is inlined into the kernels of that set or a
// wider one.
struct Block16 {
  __m128i v;

  static constexpr std::size_t kSize = sizeof(__m128i);
  // A bit a lane, lane 0 in bit 0.
  using Mask = MaskFor<kSize>;

  KWIRLAX_TARGET("sse2") static Block16 Load(const char* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  // Loads that may read past the text's NUL, within a page that holds text
  // bytes, where the bytes past the NUL are ignored. Those reads are beyond
  // the object, so they are not instrumented.
  __attribute__((no_sanitize("address"))) KWIRLAX_TARGET("sse2") static Block16
      LoadPastEnd(const char* p) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  __attribute__((no_sanitize("address"))) KWIRLAX_TARGET("sse2") static Block16
      LoadAlignedPastEnd(const char* p) {
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(p))};
  }
  // A 16-byte table for Shuffle.
  KWIRLAX_TARGET("sse2") static Block16 Table(const std::uint8_t* table) {
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(table))};
  }
  KWIRLAX_TARGET("sse2") void Store(char* p) const {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }

  // c in every lane; in Clang's 32-bit code a shared row's first half where
  // there is one (transform/shared_splats.h).
  KWIRLAX_TARGET("sse2") static Block16 Splat(char c) {
#if defined(KWIRLAX_SHARED_ROWS)
    if (const unsigned char* row = SharedSplatOf(c, false)) return Table(row);
#endif
    return {_mm_set1_epi8(c)};
  }
  KWIRLAX_TARGET("sse2") static Block16 Zero() { return {_mm_setzero_si128()}; }

  // The top bit of each lane, lane 0 in bit 0.
  KWIRLAX_TARGET("sse2") Mask Bits() const { return static_cast<Mask>(_mm_movemask_epi8(v)); }
  // The NUL lanes, one bit each.
  KWIRLAX_TARGET("sse2") Mask NulBits() const {
    return static_cast<Mask>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
  }
  // Lanes 0-3 as a number, lane 0 in the low byte.
  KWIRLAX_TARGET("sse2") unsigned FirstLanes() const {
    return static_cast<unsigned>(_mm_cvtsi128_si32(v));
  }

  // The byte-wise unsigned minimum.
  KWIRLAX_TARGET("sse2") static Block16 Min(Block16 a, Block16 b) {
    return {_mm_min_epu8(a.v, b.v)};
  }
  // The byte-wise unsigned sum, held at 0xFF.
  KWIRLAX_TARGET("sse2") static Block16 AddSaturated(Block16 a, Block16 b) {
    return {_mm_adds_epu8(a.v, b.v)};
  }
  // 0xFF in the lanes where a < b as signed bytes.
  KWIRLAX_TARGET("sse2") static Block16 SignedLess(Block16 a, Block16 b) {
    return {_mm_cmplt_epi8(a.v, b.v)};
  }
  // ~a & b.
  KWIRLAX_TARGET("sse2") static Block16 AndNot(Block16 a, Block16 b) {
    return {_mm_andnot_si128(a.v, b.v)};
  }
  // 0xFF in the lanes whose top bit is set.
  KWIRLAX_TARGET("sse2") static Block16 Negative(Block16 a) {
    return {_mm_cmplt_epi8(a.v, _mm_setzero_si128())};
  }
  // Each lane the table's entry at the low four bits of index's lane, or 0
  // where index's top bit is set.
  KWIRLAX_TARGET("ssse3") static Block16 Shuffle(Block16 table, Block16 index) {
    return {_mm_shuffle_epi8(table.v, index.v)};
  }

  // The block shifted up by kLanes lanes, 0 shifted in:
  //   ShiftUp<2>: "abcd..."  ->  "\0\0ab..."
  template <int kLanes>
  KWIRLAX_TARGET("sse2")
  Block16 ShiftUp() const {
    return {_mm_slli_si128(v, kLanes)};
  }
  // The block shifted down by kLanes lanes, 0 shifted in:
  //   ShiftDown<2>: "...wxyz"  ->  "...yz\0\0"
  template <int kLanes>
  KWIRLAX_TARGET("sse2")
  Block16 ShiftDown() const {
    return {_mm_srli_si128(v, kLanes)};
  }
  // The same over the whole block, for the blocks whose shifts work within
  // each half; a 16-byte block is one.
  template <int kLanes>
  KWIRLAX_TARGET("sse2")
  Block16 ShiftUpAcross() const {
    return ShiftUp<kLanes>();
  }
  template <int kLanes>
  KWIRLAX_TARGET("sse2")
  Block16 ShiftDownAcross() const {
    return ShiftDown<kLanes>();
  }
  // The text bytes kLanes before each lane: the block shifted up by kLanes
  // lanes, the last kLanes of the block before (previous) shifted in.
  template <int kLanes>
  KWIRLAX_TARGET("sse2")
  static Block16 LanesBefore(Block16 v, Block16 previous) {
    return {_mm_or_si128(_mm_slli_si128(v.v, kLanes), _mm_srli_si128(previous.v, 16 - kLanes))};
  }
  // For the blocks whose shifts work within each 16-byte half, the last
  // lane of the halves before each half; a 16-byte block has none before.
  KWIRLAX_TARGET("sse2") Block16 LastLaneOfHalfBefore() const { return Zero(); }
  // The last lane in every lane, with SSE2 only: shifted down to lane 0,
  // doubled to 16 bits, then spread over the low 32 and the whole block:
  //   lanes "...xyz"  ->  "z"  ->  "zz"  ->  "zzzz"  ->  "zzzz...zzzz"
  KWIRLAX_TARGET("sse2") Block16 SpreadLastLane() const {
    __m128i last = _mm_srli_si128(v, 15);
    last = _mm_unpacklo_epi8(last, last);
    return {_mm_shuffle_epi32(_mm_shufflelo_epi16(last, 0), 0)};
  }

  // The text byte before each lane: the block shifted up by one byte, with
  // the last byte of the block before (previous) in lane 0:
  //   previous "...xyz", v "abc..."  ->  "zab..."
  KWIRLAX_TARGET("sse2") static Block16 ByteBefore(Block16 v, Block16 previous) {
    return {_mm_or_si128(_mm_slli_si128(v.v, 1), _mm_srli_si128(previous.v, 15))};
  }

  // The text byte after each lane: the block shifted down by one byte, with
  // lane 0 of the block after (next) in the last lane:
  //   v "abc...xyz", next "A..."  ->  "bc...xyzA"
  KWIRLAX_TARGET("sse2") static Block16 ByteAfter(Block16 v, Block16 next) {
    return {_mm_or_si128(_mm_srli_si128(v.v, 1), _mm_slli_si128(next.v, 15))};
  }
  // A block with b's low byte in lane 0 and its other lanes unspecified, for
  // ByteAfter.
  KWIRLAX_TARGET("sse2") static Block16 InFirstLane(unsigned b) {
    return {_mm_cvtsi32_si128(static_cast<int>(b))};
  }
  // b's lanes where mask's are 0xFF, a's elsewhere.
  KWIRLAX_TARGET("sse2") static Block16 Select(Block16 mask, Block16 a, Block16 b) {
    return {_mm_or_si128(_mm_andnot_si128(mask.v, a.v), _mm_and_si128(mask.v, b.v))};
  }

  // 0xFF in lane k where bit k of bits is set: each lane takes the byte of
  // bits that holds its bit, by unpacking it to 2, 4 and 8 lanes, then
  // keeps its own bit of it:
  //   bits 0x0105  ->  05 05 05 05 05 05 05 05 01 01 ...  & 01 02 04 ... 80 01 02 ...
  //                ->  FF 00 FF 00 00 00 00 00 FF 00 ...
  KWIRLAX_TARGET("sse2") static Block16 FromBits(Mask bits) {
    __m128i v = _mm_cvtsi32_si128(static_cast<int>(bits));
    v = _mm_unpacklo_epi8(v, v);
    v = _mm_unpacklo_epi16(v, v);
    v = _mm_unpacklo_epi32(v, v);
    const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
    return {_mm_cmpeq_epi8(_mm_and_si128(v, bit), bit)};
  }

  // The sums of a block of byte counters, added to sums' two 64-bit halves,
  // and the whole of those.
  KWIRLAX_TARGET("sse2") static Block16 AddByteSums(Block16 sums, Block16 counts) {
    return {_mm_add_epi64(sums.v, _mm_sad_epu8(counts.v, _mm_setzero_si128()))};
  }
  KWIRLAX_TARGET("sse2") std::size_t SumOfSums() const {
    return static_cast<std::size_t>(_mm_cvtsi128_si32(v)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  }
};
static_assert(Block16::kSize >= kNarrowestBlock && Block16::kSize <= kWidestBlock,
              "the block is within the widths that the kernel tests sweep");
static_assert(kPageSize % Block16::kSize == 0, "an aligned block never crosses a page");

// Byte-wise operations, == giving 0xFF in the lanes that are equal.
KWIRLAX_TARGET("sse2") inline Block16 operator|(Block16 a, Block16 b) {
  return {_mm_or_si128(a.v, b.v)};
}
KWIRLAX_TARGET("sse2") inline Block16 operator&(Block16 a, Block16 b) {
  return {_mm_and_si128(a.v, b.v)};
}
KWIRLAX_TARGET("sse2") inline Block16 operator^(Block16 a, Block16 b) {
  return {_mm_xor_si128(a.v, b.v)};
}
KWIRLAX_TARGET("sse2") inline Block16 operator+(Block16 a, Block16 b) {
  return {_mm_add_epi8(a.v, b.v)};
}
KWIRLAX_TARGET("sse2") inline Block16 operator-(Block16 a, Block16 b) {
  return {_mm_sub_epi8(a.v, b.v)};
}
KWIRLAX_TARGET("sse2") inline Block16 operator==(Block16 a, Block16 b) {
  return {_mm_cmpeq_epi8(a.v, b.v)};
}

}  // namespace
}  // namespace kwirlax::detail
