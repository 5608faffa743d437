// The packing of 16-byte leet blocks with byte shuffles, and the leet of
// whole 16-byte blocks: the SSSE3 kernels' and, for each half of a block and
// for what is left after the 32-byte blocks, the AVX2 kernels'. Included
// inside a path's namespace after generic/leet_look_up.h, with
// KWIRLAX_PATH_CODE defined for an instruction set that has SSSE3.

namespace {

// Each lane's replacement takes a slot of kLongestReplacement bytes, and a
// shuffle store packs the slots of kLanesPerShuffleStore lanes: one
// register's worth.
constexpr std::size_t kLanesPerShuffleStore = Block16::kSize / leet::kLongestReplacement;
static_assert(kLanesPerShuffleStore * leet::kLongestReplacement == Block16::kSize,
              "the slots of a store fill one register");
// A shuffle store starts where the lanes before it end, at most
// kLongestReplacement bytes a lane on, and is a whole register: the last
// one, for lanes 12-15, starts at most 48 bytes on and ends at most 64 on.
constexpr std::size_t kShuffleStoreBlockRoom =
    (Block16::kSize - kLanesPerShuffleStore) * leet::kLongestReplacement + Block16::kSize;
static_assert(kShuffleStoreBlockRoom >= Block16::kSize * leet::kLongestReplacement,
              "the room holds the block's whole output");
// What a shuffle store reaches past its lanes' output, each lane at least 1
// byte: 16 - 4 for a store of four slots (8 for a store of eight 2-byte
// slots).
constexpr std::size_t kShuffleStoreOverhang = Block16::kSize - kLanesPerShuffleStore;
static_assert(Block16::kSize - Block16::kSize / 2 <= kShuffleStoreOverhang,
              "a store of 2-byte slots reaches no further");
// A block runs only while this many text bytes follow it: each makes at
// least one output byte, so the overhang lies inside the whole result and is
// overwritten by what follows.
constexpr std::size_t kTextAfterShuffleStoreBlock = kShuffleStoreOverhang;
static_assert(kShuffleStoreBlockRoom <= kLargestBlockRoom &&
                  kTextAfterShuffleStoreBlock <= kLongestTextAfterBlock,
              "the kernel tests sweep past the shuffle stores' room and the text they need after");

// Plane k (2 or 3) of the replacements, for a block that needs it.
KWIRLAX_PATH_CODE inline __m128i LaterPlane(const LeetPlanes<Block16>& planes, std::size_t k,
                                            const leet::RowTables& tables) {
  return Block16::Shuffle(Block16::Table(tables.bytes[k]), planes.row).v;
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
// position; stores reach at most kShuffleStoreBlockRoom bytes past pos, and
// at most kShuffleStoreOverhang past the block's own output, which the next
// block or the byte-by-byte tail overwrites.
KWIRLAX_PATH_CODE inline std::size_t PackLeet(const LeetPlanes<Block16>& planes, char* out,
                                              std::size_t pos, const leet::RowTables& tables) {
  const __m128i length = planes.length.v;
  const __m128i bytes0 = planes.bytes[0].v;
  const __m128i bytes1 = planes.bytes[1].v;
  const __m128i two = _mm_set1_epi8(2);
  if (_mm_movemask_epi8(_mm_cmpgt_epi8(length, two)) == 0) {
    // No replacement longer than 2 bytes: the first two planes paired into
    // two registers of eight 2-byte slots, each packed by the mask for
    // which of its lanes expand (PairTables).
    const auto expand = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(length, two)));
    const Block16 low = {_mm_unpacklo_epi8(bytes0, bytes1)};
    const Block16 high = {_mm_unpackhi_epi8(bytes0, bytes1)};
    Block16::Shuffle(low, Block16::Table(leet::runTimeTables.pair.masks[expand & 0xFF])).Store(out + pos);
    pos += leet::runTimeTables.pair.length[expand & 0xFF];
    Block16::Shuffle(high, Block16::Table(leet::runTimeTables.pair.masks[expand >> 8])).Store(out + pos);
    pos += leet::runTimeTables.pair.length[expand >> 8];
    return pos;
  }

  const __m128i lengthLess1 = _mm_sub_epi8(length, _mm_set1_epi8(1));
  const __m128i pairs = _mm_maddubs_epi16(lengthLess1, _mm_set1_epi16(0x0401));
  const __m128i quads = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00100001));
  const __m128i packed = _mm_packs_epi32(quads, quads);
  auto indexes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));

  const __m128i low01 = _mm_unpacklo_epi8(bytes0, bytes1);
  const __m128i high01 = _mm_unpackhi_epi8(bytes0, bytes1);
  const __m128i plane2 = LaterPlane(planes, 2, tables);
  const __m128i plane3 = LaterPlane(planes, 3, tables);
  const __m128i low23 = _mm_unpacklo_epi8(plane2, plane3);
  const __m128i high23 = _mm_unpackhi_epi8(plane2, plane3);
  const Block16 slots[4] = {
      {_mm_unpacklo_epi16(low01, low23)},
      {_mm_unpackhi_epi16(low01, low23)},
      {_mm_unpacklo_epi16(high01, high23)},
      {_mm_unpackhi_epi16(high01, high23)},
  };
  for (const Block16& slot : slots) {
    const std::uint32_t index = indexes & 0xFF;
    indexes >>= 8;
    Block16::Shuffle(slot, Block16::Table(leet::runTimeTables.pack.masks[index])).Store(out + pos);
    pos += leet::runTimeTables.pack.length[index];
  }
  return pos;
}

// The 16-byte blocks from text[i], output from pos; i moves on past them.
// Each runs only while its stores fit the output and enough text follows
// it, so that no store reaches past the end of the whole result.
KWIRLAX_PATH_CODE inline std::size_t LeetBlocks(std::string_view text, std::size_t& i, char* out,
                                                std::size_t pos, std::size_t limit,
                                                const leet::RowTables& tables) {
  // The byte before the first block; the start counts as a space.
  Block16 previous = Block16::Splat(i == 0 ? ' ' : text[i - 1]);
  for (; i + Block16::kSize + kTextAfterShuffleStoreBlock <= text.size() &&
         pos + kShuffleStoreBlockRoom <= limit;
       i += Block16::kSize) {
    const Block16 v = Block16::Load(text.data() + i);
    pos = PackLeet(LookUpLeet(v, previous, tables), out, pos, tables);
    previous = v;
  }
  return pos;
}

}  // namespace
