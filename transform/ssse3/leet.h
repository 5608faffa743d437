// The leet look-up and packing of 16-byte blocks with byte shuffles: the
// SSSE3 kernels' and, a half at a time, the AVX2 kernels'. Internal to each
// file that includes it, as sse2/blocks.h.
#pragma once

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transform/leet_table.h"
#include "transform/sse2/blocks.h"
#include "transform/vector_paths.h"

namespace kwirlax::detail {
namespace {

// Each lane's replacement takes a slot of kLongestReplacement bytes, and a
// store packs the slots of kLanesPerStore lanes: one register's worth.
constexpr std::size_t kLanesPerStore = kBlockSize / leet::kLongestReplacement;
static_assert(kLanesPerStore * leet::kLongestReplacement == kBlockSize,
              "the slots of a store fill one register");
// A store starts where the lanes before it end, at most kLongestReplacement
// bytes a lane on, and is a whole register: the last one, for lanes 12-15,
// starts at most 48 bytes on and ends at most 64 on.
constexpr std::size_t kLeetBlockRoom =
    (kBlockSize - kLanesPerStore) * leet::kLongestReplacement + kBlockSize;
static_assert(kLeetBlockRoom >= kBlockSize * leet::kLongestReplacement,
              "the room holds the block's whole output");
// What a store reaches past its lanes' output, each lane at least 1 byte:
// 16 - 4 for a store of four slots (8 for a store of eight 2-byte slots).
constexpr std::size_t kLeetStoreOverhang = kBlockSize - kLanesPerStore;
static_assert(kBlockSize - kBlockSize / 2 <= kLeetStoreOverhang,
              "a store of 2-byte slots reaches no further");
// A block runs only while this many text bytes follow it: each makes at
// least one output byte, so the overhang lies inside the whole result and is
// overwritten by what follows.
constexpr std::size_t kTextAfterLeetBlock = kLeetStoreOverhang;

// The leet of one block in four planes: plane k holds byte k of each lane's
// replacement (0 where the replacement is shorter), and length each
// replacement's length.
struct LeetPlanes {
  __m128i bytes[2];
  __m128i row;  // the row numbers, by which the later planes are looked up
  __m128i length;
};

// Plane k (2 or 3) of the replacements, for a block that needs it.
KWIRLAX_TARGET("ssse3") inline __m128i LaterPlane(const LeetPlanes& planes, std::size_t k) {
  return _mm_shuffle_epi8(LoadTable(leet::kRowTables.bytes[k]), planes.row);
}

// The look-up, in two steps of byte shuffles: each byte's row number, then
// the planes and the length by row number (kRowTables). index = (v | 0x20)
// - 'a' is 0-25 for a letter. Adding 0x70 with saturation keeps 0-15 in the
// low four bits with the top bit clear and sets the top bit for 16 and up,
// so index picks from the a-p table and index - 16 from the q-z one, each
// lane from one table at most. The entries' top bit, flipped, leaves the
// row number, and sets the top bit (no row: planes and length 0) where
// neither table had one.
// Example, the lanes "M fw" after a letter (previous lane 0 not a space):
//   folded       6D 20 66 77
//   index        0C BF 05 16
//   + 0x70       7C FF 75 86     index - 16 + 0x70   FF FF FF 76
//   found        89 00 00 8F     (m is row 9, f has none, w is row 15)
//   row          09 80 80 0F
//   rowLength    04 00 00 03
//   ph           00 00 FF 00     (an f whose byte before is a space)
//   unchanged    00 FF 00 00     (no row and no ph: the byte stays)
//   bytes[0]     2F 20 70 5C     ("/", " ", "p", "\\")
//   bytes[1]     5C 00 68 58     bytes[2] 2F 00 00 2F   bytes[3] 5C 00 00 00
//   length       04 01 02 03
KWIRLAX_TARGET("ssse3") inline LeetPlanes LookUpLeet(__m128i v, __m128i previous) {
  const leet::RowTables& tables = leet::kRowTables;
  const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i index = _mm_sub_epi8(folded, _mm_set1_epi8('a'));
  const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i toLowBits = _mm_set1_epi8(0x70);
  const __m128i first = _mm_adds_epu8(index, toLowBits);
  const __m128i second = _mm_adds_epu8(_mm_sub_epi8(index, _mm_set1_epi8(16)), toLowBits);
  const __m128i row =
      _mm_xor_si128(_mm_or_si128(_mm_shuffle_epi8(LoadTable(tables.rowOf[0]), first),
                                 _mm_shuffle_epi8(LoadTable(tables.rowOf[1]), second)),
                    top);
  LeetPlanes planes;
  planes.bytes[0] = _mm_shuffle_epi8(LoadTable(tables.bytes[0]), row);
  planes.bytes[1] = _mm_shuffle_epi8(LoadTable(tables.bytes[1]), row);
  planes.row = row;
  const __m128i rowLength = _mm_shuffle_epi8(LoadTable(tables.length), row);
  const __m128i ph =
      _mm_and_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('f')), AfterSpace(v, previous));
  const __m128i unchanged = _mm_andnot_si128(ph, _mm_cmplt_epi8(row, _mm_setzero_si128()));
  planes.bytes[0] = _mm_or_si128(
      planes.bytes[0], _mm_or_si128(_mm_and_si128(v, unchanged),
                                    _mm_and_si128(ph, _mm_set1_epi8(leet::kFAfterSpace[0]))));
  planes.bytes[1] =
      _mm_or_si128(planes.bytes[1], _mm_and_si128(ph, _mm_set1_epi8(leet::kFAfterSpace[1])));
  planes.length = _mm_add_epi8(
      rowLength,
      _mm_or_si128(_mm_and_si128(unchanged, _mm_set1_epi8(1)),
                   _mm_and_si128(ph, _mm_set1_epi8(static_cast<char>(leet::kFAfterSpace.size())))));
  return planes;
}

// The packing: the four planes are interleaved into four registers of four
// 4-byte slots (lanes 0-3, 4-7, 8-11, 12-15), and one byte shuffle per
// register packs its slots' replacements together. With lane k's bytes
// named k0 k1 k2 k3 (0 past its length):
//   unpacklo_epi8(bytes[0], bytes[1])     00 01 10 11 20 21 ... 70 71
//   unpacklo_epi8(bytes[2], bytes[3])     02 03 12 13 22 23 ... 72 73
//   unpacklo_epi16 of those two           00 01 02 03 10 11 12 13 ... 33
// and the other three registers the same for lanes 4-7, 8-11 and 12-15.
// The shuffle mask comes from a table indexed by the four lengths, two bits
// each, summed from the lengths by two multiply-adds:
//   length - 1   0 1 3 0 | ...       (say "a", "b", "m", "a")
//   * 1, 4 and add pairs:  0 + 4 = 4, 3 + 0 = 3
//   * 1, 16 and add pairs: 4 + 48 = 52   -> mask 0 4 5 8 9 10 11 12, 8 bytes
// which packs "4", "|3", "/\\/\\", "4" into the first 8 bytes. Each
// register's 16 bytes are stored and the output moves on by its length, so
// the next store overwrites what lies past it.
//
// Packs one block's replacements into out at pos and returns the new
// position; stores reach at most kLeetBlockRoom bytes past pos, and at most
// kLeetStoreOverhang past the block's own output, which the next block or
// the byte-by-byte tail overwrites.
KWIRLAX_TARGET("ssse3")
inline std::size_t PackLeet(const LeetPlanes& planes, char* out, std::size_t pos) {
  const __m128i two = _mm_set1_epi8(2);
  if (_mm_movemask_epi8(_mm_cmpgt_epi8(planes.length, two)) == 0) {
    // No replacement longer than 2 bytes: the first two planes paired into
    // two registers of eight 2-byte slots, each packed by the mask for
    // which of its lanes expand (kPairTables).
    const auto expand =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(planes.length, two)));
    const __m128i low = _mm_unpacklo_epi8(planes.bytes[0], planes.bytes[1]);
    const __m128i high = _mm_unpackhi_epi8(planes.bytes[0], planes.bytes[1]);
    Store(out + pos, _mm_shuffle_epi8(low, LoadTable(leet::kPairTables.masks[expand & 0xFF])));
    pos += leet::kPairTables.length[expand & 0xFF];
    Store(out + pos, _mm_shuffle_epi8(high, LoadTable(leet::kPairTables.masks[expand >> 8])));
    pos += leet::kPairTables.length[expand >> 8];
    return pos;
  }

  const __m128i lengthLess1 = _mm_sub_epi8(planes.length, _mm_set1_epi8(1));
  const __m128i pairs = _mm_maddubs_epi16(lengthLess1, _mm_set1_epi16(0x0401));
  const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00100001));
  const __m128i packed = _mm_packs_epi32(quads, quads);
  auto indexes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));

  const __m128i low01 = _mm_unpacklo_epi8(planes.bytes[0], planes.bytes[1]);
  const __m128i high01 = _mm_unpackhi_epi8(planes.bytes[0], planes.bytes[1]);
  const __m128i plane2 = LaterPlane(planes, 2);
  const __m128i plane3 = LaterPlane(planes, 3);
  const __m128i low23 = _mm_unpacklo_epi8(plane2, plane3);
  const __m128i high23 = _mm_unpackhi_epi8(plane2, plane3);
  const __m128i slots[4] = {_mm_unpacklo_epi16(low01, low23), _mm_unpackhi_epi16(low01, low23),
                            _mm_unpacklo_epi16(high01, high23), _mm_unpackhi_epi16(high01, high23)};
  for (const __m128i& slot : slots) {
    const std::uint32_t index = indexes & 0xFF;
    indexes >>= 8;
    Store(out + pos, _mm_shuffle_epi8(slot, LoadTable(leet::kPackTables.masks[index])));
    pos += leet::kPackTables.length[index];
  }
  return pos;
}

// The 16-byte blocks from text[i], output from pos; i moves on past them.
// Each runs only while its stores fit the output and enough text follows
// it, so that no store reaches past the end of the whole result.
KWIRLAX_TARGET("ssse3")
inline std::size_t LeetBlocks(std::string_view text, std::size_t& i, char* out, std::size_t pos,
                              std::size_t limit) {
  // The byte before the first block; the start counts as a space.
  __m128i previous = _mm_cvtsi32_si128(i == 0 ? ' ' : static_cast<unsigned char>(text[i - 1]));
  for (; i + kBlockSize + kTextAfterLeetBlock <= text.size() && pos + kLeetBlockRoom <= limit;
       i += kBlockSize) {
    const __m128i v = Load(text.data() + i);
    const LeetPlanes planes = LookUpLeet(v, previous);
    previous = LastByte(v);
    pos = PackLeet(planes, out, pos);
  }
  return pos;
}

}  // namespace
}  // namespace kwirlax::detail
