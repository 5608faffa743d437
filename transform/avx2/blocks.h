// The 32-byte block of the AVX2 kernels: the same operations as the 16-byte
// block (sse2/blocks.h), for the kernels written once for every width
// (transform/generic/), and its two 16-byte halves. Internal to each file
// that includes it, as sse2/blocks.h.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "transform/block_contract.h"
#include "transform/sse2/blocks.h"
#include "transform/vector_paths.h"

namespace kwirlax::detail {
namespace {

// Lane 15 of each 16-byte half spread over that half.
KWIRLAX_TARGET("avx2") inline __m256i SpreadLane15(__m256i v) {
  return _mm256_shuffle_epi8(v, _mm256_set1_epi8(15));
}

struct Block32 {
  __m256i v;

  static constexpr std::size_t kSize = sizeof(__m256i);
  // A bit a lane, lane 0 in bit 0.
  using Mask = MaskFor<kSize>;

  KWIRLAX_TARGET("avx2") static Block32 Load(const char* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  }
  // As Block16's.
  __attribute__((no_sanitize("address"))) KWIRLAX_TARGET("avx2") static Block32
      LoadPastEnd(const char* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  }
  __attribute__((no_sanitize("address"))) KWIRLAX_TARGET("avx2") static Block32
      LoadAlignedPastEnd(const char* p) {
    return {_mm256_load_si256(reinterpret_cast<const __m256i*>(p))};
  }
  // A 16-byte table in both halves: byte shuffles work within each.
  KWIRLAX_TARGET("avx2") static Block32 Table(const std::uint8_t* table) {
    return {_mm256_broadcastsi128_si256(Block16::Table(table).v)};
  }
  KWIRLAX_TARGET("avx2") void Store(char* p) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }

  KWIRLAX_TARGET("avx2") static Block32 Splat(char c) {
#if defined(KWIRLAX_SHARED_ROWS)
    if (const unsigned char* row = SharedSplatOf(c, true))
      return {_mm256_load_si256(reinterpret_cast<const __m256i*>(row))};
#endif
    return {_mm256_set1_epi8(c)};
  }
  KWIRLAX_TARGET("avx2") static Block32 Zero() { return {_mm256_setzero_si256()}; }

  KWIRLAX_TARGET("avx2") Mask Bits() const { return static_cast<Mask>(_mm256_movemask_epi8(v)); }
  KWIRLAX_TARGET("avx2") Mask NulBits() const {
    return static_cast<Mask>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
  }
  KWIRLAX_TARGET("avx2") unsigned FirstLanes() const {
    return static_cast<unsigned>(_mm256_cvtsi256_si32(v));
  }

  KWIRLAX_TARGET("avx2") static Block32 Min(Block32 a, Block32 b) {
    return {_mm256_min_epu8(a.v, b.v)};
  }
  KWIRLAX_TARGET("avx2") static Block32 AddSaturated(Block32 a, Block32 b) {
    return {_mm256_adds_epu8(a.v, b.v)};
  }
  // AVX2 compares only greater-than: b > a.
  KWIRLAX_TARGET("avx2") static Block32 SignedLess(Block32 a, Block32 b) {
    return {_mm256_cmpgt_epi8(b.v, a.v)};
  }
  KWIRLAX_TARGET("avx2") static Block32 AndNot(Block32 a, Block32 b) {
    return {_mm256_andnot_si256(a.v, b.v)};
  }
  // AVX2 compares only greater-than: 0 > a.
  KWIRLAX_TARGET("avx2") static Block32 Negative(Block32 a) {
    return {_mm256_cmpgt_epi8(_mm256_setzero_si256(), a.v)};
  }
  // Within each half, as Block16's: a table for it comes from Table.
  KWIRLAX_TARGET("avx2") static Block32 Shuffle(Block32 table, Block32 index) {
    return {_mm256_shuffle_epi8(table.v, index.v)};
  }

  // As Block16's, across the halves: alignr shifts within each half, so it
  // takes the bytes after each half from [v's high half | next's low half].
  KWIRLAX_TARGET("avx2") static Block32 ByteAfter(Block32 v, Block32 next) {
    return {_mm256_alignr_epi8(_mm256_permute2x128_si256(v.v, next.v, 0x21), v.v, 1)};
  }
  KWIRLAX_TARGET("avx2") static Block32 InFirstLane(unsigned b) {
    return {_mm256_castsi128_si256(_mm_cvtsi32_si128(static_cast<int>(b)))};
  }
  KWIRLAX_TARGET("avx2") static Block32 Select(Block32 mask, Block32 a, Block32 b) {
    return {_mm256_blendv_epi8(a.v, b.v, mask.v)};
  }

  // Each 16-byte half shifted up by kLanes lanes, 0 shifted in: AVX2's byte
  // shifts work within each half, so nothing crosses from the low half:
  //   ShiftUp<2>: lanes 0-15 "abcd...", lanes 16-31 "ABCD..."
  //           ->  lanes 0-15 "\0\0ab...", lanes 16-31 "\0\0AB..."
  template <int kLanes>
  KWIRLAX_TARGET("avx2")
  Block32 ShiftUp() const {
    return {_mm256_slli_si256(v, kLanes)};
  }
  // What ShiftUp leaves out, for a prefix over the block: the low half's
  // last lane (15) over the high half, 0 over the low half. Lane 15 is
  // spread within each half, then permute2x128 takes 0 for the low half
  // and the low half of that for the high half (0x08):
  //   lanes 0-15 "...p", lanes 16-31 "...P"  ->  "pppp...", "PPPP..."
  //                                          ->  "\0\0\0\0...", "pppp..."
  KWIRLAX_TARGET("avx2") Block32 LastLaneOfHalfBefore() const {
    const __m256i halfLasts = SpreadLane15(v);
    return {_mm256_permute2x128_si256(halfLasts, halfLasts, 0x08)};
  }
  // Each half shifted down by kLanes lanes, 0 shifted in, as ShiftUp.
  template <int kLanes>
  KWIRLAX_TARGET("avx2")
  Block32 ShiftDown() const {
    return {_mm256_srli_si256(v, kLanes)};
  }
  // The whole block shifted up or down by kLanes lanes (at most 16), 0
  // shifted in: alignr takes the lanes that cross from [0 | low half] or
  // [high half | 0].
  template <int kLanes>
  KWIRLAX_TARGET("avx2")
  Block32 ShiftUpAcross() const {
    return {_mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 16 - kLanes)};
  }
  template <int kLanes>
  KWIRLAX_TARGET("avx2")
  Block32 ShiftDownAcross() const {
    return {_mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, kLanes)};
  }
  // As Block16's, across the halves as ByteBefore.
  template <int kLanes>
  KWIRLAX_TARGET("avx2")
  static Block32 LanesBefore(Block32 v, Block32 previous) {
    return {_mm256_alignr_epi8(v.v, _mm256_permute2x128_si256(previous.v, v.v, 0x21), 16 - kLanes)};
  }
  // The last lane (31) in every lane: lane 15 of each half spread within
  // it, then the high half in both (0x11):
  //   lanes 0-15 "...p", lanes 16-31 "...P"  ->  "pppp...", "PPPP..."
  //                                          ->  "PPPP...", "PPPP..."
  KWIRLAX_TARGET("avx2") Block32 SpreadLastLane() const {
    const __m256i halfLasts = SpreadLane15(v);
    return {_mm256_permute2x128_si256(halfLasts, halfLasts, 0x11)};
  }

  // The byte before each lane across the halves, with the last byte of the
  // block before (previous) in lane 0: alignr shifts within each half, so
  // it takes the bytes before each half from [previous' high half | v's low
  // half]: lanes 0-15 get previous[31], v[0..14]; lanes 16-31 v[15..30].
  KWIRLAX_TARGET("avx2") static Block32 ByteBefore(Block32 v, Block32 previous) {
    return {_mm256_alignr_epi8(v.v, _mm256_permute2x128_si256(previous.v, v.v, 0x21), 15)};
  }
  // As Block16's: the byte of bits that holds each lane's bit, by a shuffle
  // within each half of bits in every 32-bit lane (bytes 0 and 1 in the
  // low half, 2 and 3 in the high one), then the lane's own bit of it.
  KWIRLAX_TARGET("avx2") static Block32 FromBits(Mask bits) {
    const __m256i byteOfLane = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                                                2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), byteOfLane);
#if defined(KWIRLAX_SHARED_ROWS)
    const __m256i bit =
        _mm256_load_si256(reinterpret_cast<const __m256i*>(SharedRowBytes(kLaneBits)));
#else
    const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201u));
#endif
    return {_mm256_cmpeq_epi8(_mm256_and_si256(v, bit), bit)};
  }
};
static_assert(Block32::kSize >= kNarrowestBlock && Block32::kSize <= kWidestBlock,
              "the block is within the widths that the kernel tests sweep");
static_assert(kPageSize % Block32::kSize == 0, "an aligned block never crosses a page");

KWIRLAX_TARGET("avx2") inline Block32 operator|(Block32 a, Block32 b) {
  return {_mm256_or_si256(a.v, b.v)};
}
KWIRLAX_TARGET("avx2") inline Block32 operator&(Block32 a, Block32 b) {
  return {_mm256_and_si256(a.v, b.v)};
}
KWIRLAX_TARGET("avx2") inline Block32 operator^(Block32 a, Block32 b) {
  return {_mm256_xor_si256(a.v, b.v)};
}
KWIRLAX_TARGET("avx2") inline Block32 operator+(Block32 a, Block32 b) {
  return {_mm256_add_epi8(a.v, b.v)};
}
KWIRLAX_TARGET("avx2") inline Block32 operator-(Block32 a, Block32 b) {
  return {_mm256_sub_epi8(a.v, b.v)};
}
KWIRLAX_TARGET("avx2") inline Block32 operator==(Block32 a, Block32 b) {
  return {_mm256_cmpeq_epi8(a.v, b.v)};
}

// The two 16-byte halves. Functions of a block passed by value: as members,
// which read the block through its address, they kept it in memory, each
// half loaded from there, in the AVX2 leet loop.
KWIRLAX_TARGET("avx2") inline Block16 LowHalf(Block32 block) {
  return {_mm256_castsi256_si128(block.v)};
}
KWIRLAX_TARGET("avx2") inline Block16 HighHalf(Block32 block) {
  return {_mm256_extracti128_si256(block.v, 1)};
}

}  // namespace
}  // namespace kwirlax::detail
