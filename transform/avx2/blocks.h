// What the AVX2 kernels' 32-byte blocks need beside the 16-byte helpers:
// the loads, among them those that may pass the text's NUL, the page check,
// the byte before each lane across the halves. Internal to each file that
// includes it, as sse2/blocks.h.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "transform/sse2/blocks.h"
#include "transform/vector_paths.h"

namespace kwirlax::detail {
namespace {

inline constexpr std::size_t kBlock32Size = sizeof(__m256i);
static_assert(kPageSize % kBlock32Size == 0, "an aligned block never crosses a page");

KWIRLAX_TARGET("avx2") inline __m256i Load32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
KWIRLAX_TARGET("avx2") inline void Store32(char* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// As LoadAlignedPastEnd and LoadPastEnd.
__attribute__((no_sanitize("address"))) KWIRLAX_TARGET("avx2") inline __m256i
    LoadAligned32PastEnd(const char* p) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((no_sanitize("address"))) KWIRLAX_TARGET("avx2") inline __m256i
    Load32PastEnd(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// As NulBits, for the aligned 32 bytes at p.
KWIRLAX_TARGET("avx2") inline unsigned NulBits32(const char* p) {
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(LoadAligned32PastEnd(p), _mm256_setzero_si256())));
}

// As CanReadBlock, for 32 bytes.
KWIRLAX_TARGET("avx2") inline bool CanReadBlock32(const char* p) {
  const std::size_t offset = reinterpret_cast<std::uintptr_t>(p) & (kPageSize - 1);
  if (offset <= kPageSize - kBlock32Size) return true;
  const char* last = p - offset + kPageSize - kBlock32Size;
  return (NulBits32(last) >> (p - last)) == 0;
}

// As InRange26, with the compare turned round: AVX2 has only greater-than.
KWIRLAX_TARGET("avx2") inline __m256i InRange26x32(__m256i v, char first) {
  const __m256i shift = _mm256_set1_epi8(static_cast<char>(0x80 - first));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 26)),
                           _mm256_add_epi8(v, shift));
}

// Lane 15 of each 16-byte half spread over that half.
KWIRLAX_TARGET("avx2") inline __m256i SpreadLane15(__m256i v) {
  return _mm256_shuffle_epi8(v, _mm256_set1_epi8(15));
}

// A 16-byte table in both halves, for byte shuffles, which work within each.
KWIRLAX_TARGET("avx2") inline __m256i BroadcastTable(const std::uint8_t* table) {
  return _mm256_broadcastsi128_si256(LoadTable(table));
}

// The byte before each lane: the block shifted up by one byte across its
// halves, with the last byte of the block before (previous) in lane 0.
//   [previous' high half | v's low half], then each half of v with the byte
//   before it: lanes 0-15 get previous[31], v[0..14]; lanes 16-31 v[15..30].
KWIRLAX_TARGET("avx2") inline __m256i ByteBefore(__m256i v, __m256i previous) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(previous, v, 0x21), 15);
}

}  // namespace
}  // namespace kwirlax::detail
