// The SSE2, SSSE3 and AVX2 kernels. Each works on whole 16-byte (AVX2:
// 32-byte) blocks while they fit the text and the output, then hands the rest
// to the byte-by-byte kernel, which finishes exactly at the bound.
#include "transform/kernels_detail.h"

#if KWIRLAX_HAVE_X86_PATHS

#include <emmintrin.h>
#include <immintrin.h>
#include <tmmintrin.h>

#include <cstdint>
#include <cstring>

#include "transform/leet_table.h"

#if defined(__i386__)
// A 32-bit Windows stack is only 4-byte aligned: realign it where vectors spill.
#define KWIRLAX_SSE2 __attribute__((target("sse2"), force_align_arg_pointer))
#define KWIRLAX_SSSE3 __attribute__((target("ssse3"), force_align_arg_pointer))
#define KWIRLAX_AVX2 __attribute__((target("avx2"), force_align_arg_pointer))
#else
#define KWIRLAX_SSE2 __attribute__((target("sse2")))
#define KWIRLAX_SSSE3 __attribute__((target("ssse3")))
#define KWIRLAX_AVX2 __attribute__((target("avx2")))
#endif

namespace kwirlax::detail {

// Every x86-64 has SSE2; a 32-bit x86 may not, so it is asked once.
bool HasSse2() {
#if defined(__SSE2__) && defined(__x86_64__)
  return true;
#else
  static const bool has = __builtin_cpu_supports("sse2");
  return has;
#endif
}

bool HasSsse3() {
  static const bool has = HasSse2() && __builtin_cpu_supports("ssse3");
  return has;
}

// Also tells whether the system saves the 32-byte registers.
bool HasAvx2() {
  static const bool has = HasSsse3() && __builtin_cpu_supports("avx2");
  return has;
}

namespace {

KWIRLAX_SSE2 inline __m128i Load(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
KWIRLAX_SSE2 inline void Store(char* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
KWIRLAX_SSE2 inline __m128i LoadTable(const std::uint8_t* table) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(table));
}

// Bytes of v in [first, first + 25] as 0xFF: one signed compare after a
// shift that moves the range to the bottom of the signed bytes.
KWIRLAX_SSE2 inline __m128i InRange26(__m128i v, char first) {
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - first));
  return _mm_cmplt_epi8(_mm_add_epi8(v, shift), _mm_set1_epi8(static_cast<char>(0x80 + 26)));
}

// Bytes whose text byte before is a space, as 0xFF: the block shifted up by
// one byte, with the last byte of the block before (previous) in lane 0.
KWIRLAX_SSE2 inline __m128i AfterSpace(__m128i v, __m128i previous) {
  return _mm_cmpeq_epi8(_mm_or_si128(_mm_slli_si128(v, 1), previous), _mm_set1_epi8(' '));
}

// The 16 bytes in reverse order, with SSE2 shuffles only: swap the 32-bit
// quarters, then the 16-bit halves within each, then the bytes within each.
KWIRLAX_SSE2 inline __m128i Reverse16(__m128i v) {
  v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

}  // namespace

// Aligned 16-byte loads never cross a page, so reading the whole block that
// holds the NUL touches no page without text bytes; the bytes after the NUL
// are ignored. That read is beyond the object, so it is not instrumented.
__attribute__((no_sanitize("address"))) KWIRLAX_SSE2 std::size_t TextLengthSse2(const char* text,
                                                                                std::size_t bound) {
  const __m128i zero = _mm_setzero_si128();
  const std::size_t skew = reinterpret_cast<std::uintptr_t>(text) & 15;
  const char* block = text - skew;
  // The first block, with the bits of the bytes before the text shifted out.
  unsigned nul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                     _mm_load_si128(reinterpret_cast<const __m128i*>(block)), zero))) >>
                 skew;
  if (nul != 0) {
    const std::size_t length = static_cast<std::size_t>(__builtin_ctz(nul));
    return length < bound ? length : bound;
  }
  std::size_t length = 16 - skew;
  // Single blocks up to a 64-byte boundary, then four blocks a step: the
  // byte-wise minimum of the four is 0 exactly where one of them has a NUL.
  while (length < bound) {
    const char* p = text + length;
    __m128i any;
    const bool wide = (reinterpret_cast<std::uintptr_t>(p) & 63) == 0;
    if (wide) {
      const auto* q = reinterpret_cast<const __m128i*>(p);
      any = _mm_min_epu8(_mm_min_epu8(_mm_load_si128(q), _mm_load_si128(q + 1)),
                         _mm_min_epu8(_mm_load_si128(q + 2), _mm_load_si128(q + 3)));
    } else {
      any = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0) {
      // Find the NUL block by block: it is in one of at most four.
      for (;; length += 16) {
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(text + length)), zero)));
        if (found != 0) {
          length += static_cast<std::size_t>(__builtin_ctz(found));
          return length < bound ? length : bound;
        }
      }
    }
    length += wide ? 64 : 16;
  }
  return bound;
}

// Mixed case of one 16-byte block. carry holds, in every byte, the parity of
// the letters before the block, and moves on by the block's own. A
// lower-case letter is capitalised when the parity of the letters up to and
// including it is odd.
// Example, a block starting "ab 1c" after an odd number of letters (carry 1):
//   letter bits  1 1 0 0 1 ...
//   running xor  1 0 0 0 1 ...  (each lane: parity of the lanes up to it)
//   ^ carry      0 1 1 1 0 ...  -> b is capitalised: "aB 1c"
// and the new carry is the old one xor the block's last running lane.
KWIRLAX_SSE2 inline __m128i MixedCaseBlock(__m128i v, __m128i& carry) {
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
  __m128i last = _mm_srli_si128(running, 15);
  last = _mm_unpacklo_epi8(last, last);
  last = _mm_shuffle_epi32(_mm_shufflelo_epi16(last, 0), 0);
  carry = _mm_xor_si128(carry, last);
  return _mm_sub_epi8(v, _mm_slli_epi16(capitalise, 5));
}

KWIRLAX_SSE2 void MixedCaseSse2(std::string_view text, std::size_t n, char* out) {
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) Store(out + i, MixedCaseBlock(Load(text.data() + i), carry));
  const unsigned parity = static_cast<unsigned>(_mm_cvtsi128_si32(carry)) & 1u;
  MixedCaseScalar(text, i, n, out, parity);
}

namespace {

// The smallest x86 page, which divides every larger one.
constexpr std::uintptr_t kPage = 4096;

// Loads that may read past the text's NUL, within a page that holds text
// bytes, where the bytes past the NUL are ignored. Those reads are beyond
// the object, so they are not instrumented.
__attribute__((no_sanitize("address"))) KWIRLAX_SSE2 inline __m128i LoadAlignedPastEnd(
    const char* p) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
}
__attribute__((no_sanitize("address"))) KWIRLAX_SSE2 inline __m128i LoadPastEnd(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Whether 16 bytes of a NUL-terminated text may be read at p, which is part
// of it: yes when they stay in p's page; else only when the text has no NUL
// before the page ends, so that it goes on in the next page. That is read as
// the aligned block that ends the page, its bits before p shifted out:
//   p at offset 4090: block 4080-4095, bits of 4080-4089 dropped, and bytes
//   4090-4095 must hold no NUL.
KWIRLAX_SSE2 inline bool CanRead16(const char* p) {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) & (kPage - 1);
  if (offset <= kPage - 16) return true;
  const char* last = p - offset + kPage - 16;
  const auto nul = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(LoadAlignedPastEnd(last), _mm_setzero_si128())));
  return (nul >> (p - last)) == 0;
}

}  // namespace

// Mixed case of a NUL-terminated text in one pass: 16-byte blocks, each
// checked for the NUL before it is written; the block with the NUL, or one
// that would pass the bound, is finished byte by byte.
KWIRLAX_SSE2 std::size_t MixedCaseTerminatedSse2(const char* text, std::size_t bound, char* out) {
  __m128i carry = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= bound && CanRead16(text + i); i += 16) {
    const __m128i v = LoadPastEnd(text + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0) break;
    Store(out + i, MixedCaseBlock(v, carry));
  }
  unsigned parity = static_cast<unsigned>(_mm_cvtsi128_si32(carry)) & 1u;
  return MixedCaseTerminatedScalar(text, i, bound, out, parity);
}

// out[j, j + 16) is the block that ends 16 bytes before text's end, minus j,
// reversed: for a text "0123...XYZ" of size s, out[0, 16) = reversed
// text[s - 16, s), out[16, 32) = reversed text[s - 32, s - 16), ...
KWIRLAX_SSE2 void BackwardsSse2(std::string_view text, std::size_t n, char* out) {
  std::size_t j = 0;
  for (; j + 16 <= n; j += 16) {
    Store(out + j, Reverse16(Load(text.data() + text.size() - j - 16)));
  }
  BackwardsScalar(text, j, n, out);
}

// The same with one byte shuffle: lane k takes byte 15 - k.
KWIRLAX_SSSE3 void BackwardsSsse3(std::string_view text, std::size_t n, char* out) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  std::size_t j = 0;
  for (; j + 16 <= n; j += 16) {
    Store(out + j, _mm_shuffle_epi8(Load(text.data() + text.size() - j - 16), reverse));
  }
  BackwardsScalar(text, j, n, out);
}

// Leet, SSE2: a block without letters is stored as it is; in any other
// block, each byte's replacement is stored as 8 bytes from the table, which
// the next byte's store overlaps. A block makes at most 64 bytes and its last
// store ends at most 4 * 15 + 8 bytes on; it runs only while that fits the
// output and 16 more text bytes follow it, so that no store reaches past the
// end of the whole result (each of those bytes makes at least one).
KWIRLAX_SSE2 std::size_t LeetSse2(std::string_view text, char* out, std::size_t limit) {
  const __m128i caseBit = _mm_set1_epi8(0x20);
  std::size_t i = 0;
  std::size_t pos = 0;
  for (; i + 32 <= text.size() && pos + 72 <= limit; i += 16) {
    const __m128i v = Load(text.data() + i);
    if (_mm_movemask_epi8(InRange26(_mm_or_si128(v, caseBit), 'a')) == 0) {
      Store(out + pos, v);
      pos += 16;
      continue;
    }
    for (std::size_t k = i; k < i + 16; ++k) {
      const bool afterSpace = k == 0 || text[k - 1] == ' ';
      const leet::Entry& entry =
          leet::kTable.entries[afterSpace][static_cast<unsigned char>(text[k])];
      std::memcpy(out + pos, entry.bytes, 8);
      pos += entry.length;
    }
  }
  return LeetScalar(text, i, out, pos, limit);
}

namespace {

// The leet of one block in four planes: plane k holds byte k of each lane's
// replacement (0 where the replacement is shorter), and length each
// replacement's length.
struct LeetPlanes {
  __m128i bytes[2];
  __m128i row;  // the row numbers, by which the later planes are looked up
  __m128i length;
};

// Plane k (2 or 3) of the replacements, for a block that needs it.
KWIRLAX_SSSE3 inline __m128i LaterPlane(const LeetPlanes& planes, std::size_t k) {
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
KWIRLAX_SSSE3 inline LeetPlanes LookUpLeet(__m128i v, __m128i previous) {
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

}  // namespace

namespace {

// Packs one block's replacements into out at pos and returns the new
// position; stores reach at most 64 bytes past pos, and bytes past the
// block's own output are left for the next block to overwrite.
KWIRLAX_SSSE3 inline std::size_t PackLeet(const LeetPlanes& planes, char* out, std::size_t pos) {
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

}  // namespace

// Leet, SSSE3: the four planes are interleaved into four registers of four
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
// As for SSE2, a block runs only while its 64 bytes fit the output and 16
// more text bytes follow it.
namespace {

// The 16-byte blocks from text[i], output from pos; i moves on past them.
KWIRLAX_SSSE3 inline std::size_t LeetBlocks16(std::string_view text, std::size_t& i, char* out,
                                              std::size_t pos, std::size_t limit) {
  // The byte before the first block; the start counts as a space.
  __m128i previous = _mm_cvtsi32_si128(i == 0 ? ' ' : static_cast<unsigned char>(text[i - 1]));
  for (; i + 32 <= text.size() && pos + 64 <= limit; i += 16) {
    const __m128i v = Load(text.data() + i);
    const LeetPlanes planes = LookUpLeet(v, previous);
    previous = _mm_srli_si128(v, 15);
    pos = PackLeet(planes, out, pos);
  }
  return pos;
}

}  // namespace

KWIRLAX_SSSE3 std::size_t LeetSsse3(std::string_view text, char* out, std::size_t limit) {
  std::size_t i = 0;
  const std::size_t pos = LeetBlocks16(text, i, out, 0, limit);
  return LeetScalar(text, i, out, pos, limit);
}

// The leet size of whole blocks, counted as the text's size plus what the
// growing letters add (kGrowingLetters, taken from the rows), plus one
// for each f that becomes "ph". Byte counters take at most 3 a block, so
// they are summed into the total every 80 blocks.
KWIRLAX_SSE2 std::size_t LeetSizeSse2(std::string_view text) {
  const __m128i caseBit = _mm_set1_epi8(0x20);
  __m128i previous = _mm_cvtsi32_si128(' ');
  __m128i total = _mm_setzero_si128();
  std::size_t i = 0;
  while (i + 16 <= text.size()) {
    __m128i counts = _mm_setzero_si128();
    for (int block = 0; block < 80 && i + 16 <= text.size(); ++block, i += 16) {
      const __m128i v = Load(text.data() + i);
      const __m128i folded = _mm_or_si128(v, caseBit);
      const __m128i ph =
          _mm_and_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('f')), AfterSpace(v, previous));
      previous = _mm_srli_si128(v, 15);
      counts = _mm_sub_epi8(counts, ph);
      for (const leet::Growth& growth : leet::kGrowingLetters) {
        const __m128i match = _mm_cmpeq_epi8(folded, _mm_set1_epi8(growth.letter));
        counts = _mm_add_epi8(counts,
                              _mm_and_si128(match, _mm_set1_epi8(static_cast<char>(growth.extra))));
      }
    }
    total = _mm_add_epi64(total, _mm_sad_epu8(counts, _mm_setzero_si128()));
  }
  const std::size_t extra = static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
                            static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
  return i + extra + LeetSizeScalar(text, i);
}

// The same from the shuffled look-up: what each lane adds is its length less
// one (0 for a lane without a row), and one for an f after a space.
KWIRLAX_SSSE3 std::size_t LeetSizeSsse3(std::string_view text) {
  __m128i previous = _mm_cvtsi32_si128(' ');
  __m128i total = _mm_setzero_si128();
  std::size_t i = 0;
  while (i + 16 <= text.size()) {
    __m128i counts = _mm_setzero_si128();
    for (int block = 0; block < 80 && i + 16 <= text.size(); ++block, i += 16) {
      const __m128i v = Load(text.data() + i);
      const LeetPlanes planes = LookUpLeet(v, previous);
      previous = _mm_srli_si128(v, 15);
      counts = _mm_add_epi8(counts, _mm_sub_epi8(planes.length, _mm_set1_epi8(1)));
    }
    total = _mm_add_epi64(total, _mm_sad_epu8(counts, _mm_setzero_si128()));
  }
  const std::size_t extra = static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
                            static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
  return i + extra + LeetSizeScalar(text, i);
}

namespace {

KWIRLAX_AVX2 inline __m256i Load32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
KWIRLAX_AVX2 inline void Store32(char* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// As LoadAlignedPastEnd.
__attribute__((no_sanitize("address"))) KWIRLAX_AVX2 inline __m256i LoadAligned32PastEnd(
    const char* p) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((no_sanitize("address"))) KWIRLAX_AVX2 inline __m256i Load32PastEnd(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// As CanRead16, for 32 bytes.
KWIRLAX_AVX2 inline bool CanRead32(const char* p) {
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) & (kPage - 1);
  if (offset <= kPage - 32) return true;
  const char* last = p - offset + kPage - 32;
  const auto nul = static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(LoadAligned32PastEnd(last), _mm256_setzero_si256())));
  return (nul >> (p - last)) == 0;
}

// The NUL bytes of the aligned 32 bytes at p, one bit each, which may lie
// past the text's NUL.
KWIRLAX_AVX2 inline unsigned NulBits32(const char* p) {
  return static_cast<unsigned>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(LoadAligned32PastEnd(p), _mm256_setzero_si256())));
}

// As InRange26, with the compare turned round: AVX2 has only greater-than.
KWIRLAX_AVX2 inline __m256i InRange26x32(__m256i v, char first) {
  const __m256i shift = _mm256_set1_epi8(static_cast<char>(0x80 - first));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 26)),
                           _mm256_add_epi8(v, shift));
}

// Lane 15 of each 16-byte half spread over that half.
KWIRLAX_AVX2 inline __m256i SpreadLane15(__m256i v) {
  return _mm256_shuffle_epi8(v, _mm256_set1_epi8(15));
}

}  // namespace

// As TextLengthSse2, with aligned 32-byte loads and four of them (128 bytes,
// never across a page) a step.
__attribute__((no_sanitize("address"))) KWIRLAX_AVX2 std::size_t TextLengthAvx2(const char* text,
                                                                                std::size_t bound) {
  const __m256i zero = _mm256_setzero_si256();
  const std::size_t skew = reinterpret_cast<std::uintptr_t>(text) & 31;
  const unsigned first = NulBits32(text - skew) >> skew;
  if (first != 0) {
    const std::size_t length = static_cast<std::size_t>(__builtin_ctz(first));
    return length < bound ? length : bound;
  }
  std::size_t length = 32 - skew;
  while (length < bound) {
    const char* p = text + length;
    __m256i any;
    const bool wide = (reinterpret_cast<std::uintptr_t>(p) & 127) == 0;
    if (wide) {
      any = _mm256_min_epu8(
          _mm256_min_epu8(LoadAligned32PastEnd(p), LoadAligned32PastEnd(p + 32)),
          _mm256_min_epu8(LoadAligned32PastEnd(p + 64), LoadAligned32PastEnd(p + 96)));
    } else {
      any = LoadAligned32PastEnd(p);
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(any, zero)) != 0) {
      for (;; length += 32) {
        const unsigned found = NulBits32(text + length);
        if (found != 0) {
          length += static_cast<std::size_t>(__builtin_ctz(found));
          return length < bound ? length : bound;
        }
      }
    }
    length += wide ? 128 : 32;
  }
  return bound;
}

// Mixed case of one 32-byte block, as MixedCaseBlock. The byte shifts of
// AVX2 work within each 16-byte half, so the prefix xor is done in each
// half, and the low half's total (its lane 15) is then spread over the high
// half:
//   letter bits    lanes 0-15: 1 1 0 ... 1 (odd total)  lanes 16-31: 1 0 ...
//   xor in halves              1 0 0 ... 1                           1 1 ...
//   ^ low total                unchanged                             0 0 ...
// so lane 16 holds the parity of lanes 0-16, as if shifted across. carry
// then moves on by the block's own parity, lane 31.
KWIRLAX_AVX2 inline __m256i MixedCaseBlock32(__m256i v, __m256i& carry) {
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

KWIRLAX_AVX2 void MixedCaseAvx2(std::string_view text, std::size_t n, char* out) {
  __m256i carry = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) Store32(out + i, MixedCaseBlock32(Load32(text.data() + i), carry));
  const unsigned parity = static_cast<unsigned>(_mm256_cvtsi256_si32(carry)) & 1u;
  MixedCaseScalar(text, i, n, out, parity);
}

// As MixedCaseTerminatedSse2, 32 bytes a step.
KWIRLAX_AVX2 std::size_t MixedCaseTerminatedAvx2(const char* text, std::size_t bound, char* out) {
  __m256i carry = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= bound && CanRead32(text + i); i += 32) {
    const __m256i v = Load32PastEnd(text + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())) != 0) break;
    Store32(out + i, MixedCaseBlock32(v, carry));
  }
  unsigned parity = static_cast<unsigned>(_mm256_cvtsi256_si32(carry)) & 1u;
  return MixedCaseTerminatedScalar(text, i, bound, out, parity);
}

namespace {

KWIRLAX_AVX2 inline __m256i BroadcastTable(const std::uint8_t* table) {
  return _mm256_broadcastsi128_si256(LoadTable(table));
}

// The byte before each lane: the block shifted up by one byte across its
// halves, with the last byte of the block before (previous) in lane 0.
//   [previous' high half | v's low half], then each half of v with the byte
//   before it: lanes 0-15 get previous[31], v[0..14]; lanes 16-31 v[15..30].
KWIRLAX_AVX2 inline __m256i ByteBefore(__m256i v, __m256i previous) {
  return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(previous, v, 0x21), 15);
}

// LookUpLeet for 32 lanes, each half's result in the 16-lane form that
// PackLeet takes. Byte shuffles work within each half, so every table is
// loaded into both.
KWIRLAX_AVX2 inline void LookUpLeet32(__m256i v, __m256i previous, LeetPlanes halves[2]) {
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

}  // namespace

// Leet, AVX2: the look-up 32 lanes at a time, then each half packed as the
// SSSE3 kernel packs a block. A block makes at most 128 bytes; it runs only
// while they fit the output and 32 more text bytes follow it.
KWIRLAX_AVX2 std::size_t LeetAvx2(std::string_view text, char* out, std::size_t limit) {
  __m256i previous = _mm256_set1_epi8(' ');  // the start counts as a space
  std::size_t i = 0;
  std::size_t pos = 0;
  for (; i + 64 <= text.size() && pos + 128 <= limit; i += 32) {
    const __m256i v = Load32(text.data() + i);
    LeetPlanes halves[2];
    LookUpLeet32(v, previous, halves);
    previous = v;
    pos = PackLeet(halves[0], out, pos);
    pos = PackLeet(halves[1], out, pos);
  }
  // What is left of a short text or the room, 16 bytes a step first.
  pos = LeetBlocks16(text, i, out, pos, limit);
  return LeetScalar(text, i, out, pos, limit);
}

// Backwards, 32 bytes a step: each half reversed by one byte shuffle, then
// the halves swapped (0x4E picks the 64-bit quarters 2, 3, 0, 1).
KWIRLAX_AVX2 void BackwardsAvx2(std::string_view text, std::size_t n, char* out) {
  const __m256i reverse = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  std::size_t j = 0;
  for (; j + 32 <= n; j += 32) {
    const __m256i v = Load32(text.data() + text.size() - j - 32);
    Store32(out + j, _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, reverse), 0x4E));
  }
  BackwardsScalar(text, j, n, out);
}

}  // namespace kwirlax::detail

#endif  // KWIRLAX_HAVE_X86_PATHS
