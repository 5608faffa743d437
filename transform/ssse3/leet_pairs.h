// Leet in a double-byte code page by the SSSE3 packing: the look-up of
// generic/leet_look_up.h with the second bytes of pairs classified as no
// letters and no spaces, so that they are kept as they are. Included inside
// a path's namespace after ssse3/leet.h and generic/pair_bits.h.

namespace {

// Where a leet walk through the pairs stands: the next text byte, the
// output's end, whether that byte is the second of a pair, and the byte
// before it as the f rule reads it (' ' at the start; its top bit set where
// it is a second byte).
struct LeetOfPairsAt {
  std::size_t i;
  std::size_t pos;
  unsigned trail;
  unsigned char before;
};

// The block as letters and spaces are told: the second bytes all ones, as
// any byte above ASCII no letter and no space (the bits spread over the
// lanes by one byte shuffle).
KWIRLAX_PATH_CODE inline Block16 ClassifiedBlock(Block16 v, std::uint32_t trails) {
  const __m128i spread = _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(trails)),
                                          _mm_set_epi64x(0x0101010101010101, 0));
#if defined(KWIRLAX_SHARED_ROWS)
  const __m128i bit = Block16::Table(SharedRowBytes(kLaneBits)).v;
#else
  const __m128i bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201u));
#endif
  return {_mm_or_si128(v.v, _mm_cmpeq_epi8(_mm_and_si128(spread, bit), bit))};
}

KWIRLAX_PATH_CODE inline std::size_t PackBlock(const LeetPlanes<Block16>& planes, char* out,
                                               std::size_t pos, const leet::RowTables& tables) {
  return PackLeet(planes, out, pos, tables);
}

// The blocks of B from at, each while its stores fit the output (kRoom) and
// enough text follows it (kTextAfter), packed by PackBlock. A block with no
// byte above ASCII, and no second byte at lane 0, is looked up as in any
// code page. The room leaves a block that ends in a lead byte room for its
// pair's second byte: its other lanes write at most kRoom - 4 bytes.
template <typename B, std::size_t kRoom, std::size_t kTextAfter>
KWIRLAX_PATH_CODE inline void LeetOfPairBlocks(const LeadLanes<B>& leads, std::string_view text,
                                               LeetOfPairsAt& at, char* out, std::size_t limit,
                                               const leet::RowTables& tables) {
  static_assert(kRoom >= B::kSize * leet::kLongestReplacement, "a block's whole output fits");
  B previous = B::Splat(static_cast<char>(at.before));
  typename B::Mask trails = 0;
  // Kept here, where no store to the output can change them.
  std::size_t i = at.i;
  std::size_t pos = at.pos;
  unsigned trail = at.trail;
  for (; i + B::kSize + kTextAfter <= text.size() && pos + kRoom <= limit; i += B::kSize) {
    const B v = B::Load(text.data() + i);
    B classified = v;
    trails = 0;
    if ((v.Bits() | trail) != 0) {
      trails = TrailBits<B::kSize>(leads.Of(v), trail);
      if ((LetterBits(v) & ~trails) == 0) {
        // No letter of its own, as in most blocks of a script: kept as it
        // is, and its last lane no space before an f where it is a second
        // byte.
        v.Store(out + pos);
        pos += B::kSize;
        previous = (trails >> (B::kSize - 1)) != 0 ? B::Zero() : v;
        continue;
      }
      classified = ClassifiedBlock(v, trails);
    }
    pos = PackBlock(LookUpLeetOf(v, classified, previous, tables), out, pos, tables);
    previous = classified;
  }
  if (i != at.i) {
    at.before = static_cast<unsigned char>(static_cast<unsigned char>(text[i - 1]) |
                                           (trails >> (B::kSize - 1) & 1) << 7);
  }
  at.i = i;
  at.pos = pos;
  at.trail = trail;
}

// One copy, whether into the output or aside: not inlined, nor copied for
// the call with the room's constant size, for the DLL's room.
#if defined(__clang__)
__attribute__((noinline))
#else
__attribute__((noinline, noclone))
#endif
KWIRLAX_PATH_CODE void
LeetOfPairBlocks16Once(const LeadLanes<Block16>& leads, std::string_view text, LeetOfPairsAt& at,
                       char* out, std::size_t limit, const leet::RowTables& tables) {
  LeetOfPairBlocks<Block16, kShuffleStoreBlockRoom, kTextAfterShuffleStoreBlock>(
      leads, text, at, out, limit, tables);
}

// The blocks while their stores fit the output, then, near the limit, each
// block packed aside (a room of its own takes one) and copied while its
// output fits whole, with a byte more where its last lane opens a pair.
KWIRLAX_PATH_CODE inline void LeetOfPairBlocks16(const LeadRanges& ranges, std::string_view text,
                                                 LeetOfPairsAt& at, char* out, std::size_t limit,
                                                 const leet::RowTables& tables) {
  const LeadLanes<Block16> leads(ranges);
  LeetOfPairBlocks16Once(leads, text, at, out, limit, tables);
  alignas(16) char aside[kShuffleStoreBlockRoom];
  for (;;) {
    LeetOfPairsAt block = {at.i, 0, at.trail, at.before};
    LeetOfPairBlocks16Once(leads, text, block, aside, sizeof aside, tables);
    if (block.i == at.i || block.pos + block.trail > limit - at.pos) return;
    std::memcpy(out + at.pos, aside, block.pos);
    at = {block.i, at.pos + block.pos, block.trail, block.before};
  }
}

}  // namespace
