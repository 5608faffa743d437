// Backwards in UTF-8 by whole blocks, keeping extended grapheme clusters
// whole, written once for every block width: where each cluster starts is
// told for the whole block as a mask, the block is reversed, and one
// shuffle of it puts each cluster back in order. A block that holds what
// the masks cannot tell exactly goes to the walk of transform/grapheme.h.
//
// What the masks tell: ASCII from space to tilde; the two-byte characters
// up to U+047F, all Other but the controls U+0080-009F and U+00AD (left to
// the walk) and the marks U+0300-036F (Extend); Devanagari (U+0900-097F)
// by a bit table of the code points that join; the variation selectors
// U+FE00-FE0F; and the emoji U+1F000-1FFFF (the skin tones Extend) but
// U+1F1C0-1F1FF, which hold the regional indicators. A block with ZWJ is
// the walk's: whether a pictograph after it joins hangs on what comes
// before the ZWJ (GB11), which may lie before the block. Plain blocks, of
// ASCII and accented Latin alone, take the cheaper way of
// transform/generic/utf8_plain.h.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h,
//   transform/grapheme.h and transform/grapheme_table.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - defined ReverseBlock, ShuffleBias, ShuffleLanes, HighNibbles and
//   LaneMax as transform/generic/marks.h takes them.
// The block's operations that it takes: Load, Store, Table, Splat, Zero,
// Bits, FromBits, Min, AndNot, Shuffle, ShiftUpAcross, ShiftDownAcross and
// the byte-wise |, &, +, -, ==; and its vector v, held in a register that
// the compiler cannot see into.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/utf8_units.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/utf8_units.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/utf8_units.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock && MaskHoldsEveryLane<Block>(),
              "transform/generic/utf8_units.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h, with a bit a lane");

#include "transform/generic/utf8_plain.h"

namespace {
namespace utf8_units {

// Wide enough for the lanes that a block's last characters reach past it.
using WideMask = std::uint64_t;

// A code point's property as the generated table's runs give it, for the
// tables and checks made at compile time.
constexpr grapheme::Property PropertyOfRun(std::uint32_t c) {
  const auto& runs = grapheme::table::kRuns;
  std::size_t low = 0, high = sizeof runs / sizeof runs[0];
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (runs[middle].first <= c ? low : high) = middle;
  }
  return runs[low].property;
}

// The Devanagari code points that join the character before them (Extend
// or SpacingMark), by the low nibble of their last byte: bit k of entry n
// for U+0900 + 64 * (k / 4) + 16 * (k % 4) + n, where k / 4 is the second
// byte's low bit (A4 or A5) and k % 4 bits 4-5 of the last byte.
struct DevanagariTable {
  alignas(16) std::uint8_t joins[16];
};

constexpr bool DevanagariJoins(std::uint32_t c) {
  const grapheme::Property p = PropertyOfRun(c);
  return p == grapheme::kExtend || p == grapheme::kSpacingMark;
}

constexpr DevanagariTable MakeDevanagariTable() {
  DevanagariTable table{};
  for (unsigned k = 0; k < 8; ++k) {
    for (unsigned n = 0; n < 16; ++n) {
      if (DevanagariJoins(0x0900 + 64 * (k / 4) + 16 * (k % 4) + n)) {
        table.joins[n] = static_cast<std::uint8_t>(table.joins[n] | 1u << k);
      }
    }
  }
  return table;
}

constexpr DevanagariTable kDevanagari = MakeDevanagariTable();

// What the masks take for granted of the table: the ranges they tell are
// of the properties they say.
constexpr bool RangesHoldWhatTheMasksSay() {
  using namespace grapheme;
  for (std::uint32_t c = 0x00A0; c < 0x0480; ++c) {
    const Property p = PropertyOfRun(c);
    const bool mark = c >= 0x0300 && c < 0x0370;
    if (c == 0x00AD) continue;  // left to the walk
    if (mark ? p != kExtend : p != kOther && p != kExtendedPictographic) return false;
  }
  for (std::uint32_t c = 0x0080; c < 0x0600; ++c) {
    if (PropertyOfRun(c) == kPrepend) return false;  // BreaksBefore
  }
  for (std::uint32_t c = 0x0900; c < 0x0980; ++c) {
    const Property p = PropertyOfRun(c);
    if (!DevanagariJoins(c) && p != kOther) return false;
  }
  if (PropertyOfRun(0x200D) != kZwj) return false;
  for (std::uint32_t c = 0xFE00; c < 0xFE10; ++c) {
    if (PropertyOfRun(c) != kExtend) return false;
  }
  for (std::uint32_t c = 0x1F000; c < 0x20000; ++c) {
    if (c >= 0x1F1C0 && c < 0x1F200) continue;  // left to the walk
    const Property p = PropertyOfRun(c);
    const bool tone = c >= 0x1F3FB && c < 0x1F400;
    if (tone ? p != kExtend : p != kOther && p != kExtendedPictographic) return false;
  }
  return true;
}
static_assert(RangesHoldWhatTheMasksSay(), "the masks' ranges have the properties they say");

// Bit k of a Devanagari entry, for the shuffle index 8 + k.
alignas(16) constexpr std::uint8_t kBitOfIndex[16] = {0, 0, 0, 0, 0,  0,  0,  0,
                                                      1, 2, 4, 8, 16, 32, 64, 128};

// The other bytes that the masks compare with.
enum SplatByte : unsigned {
  kMinusSpace,
  kPrintables,
  kC2,
  kE0,
  kAD,
  kMinusC2,
  kTwoSpan,
  kCC,
  kCD,
  kF0,
  kB0,
  kFE,
  kA4,
  k01,
  k04,
  kE2,
  k8D,
  kEF,
  kB8,
  k9F,
  k87,
  k8F,
  kBB,
  kSplatCount
};
constexpr unsigned char kSplatBytes[kSplatCount] = {
    0x100 - 0x20, 0x7E - 0x20, 0xC2, 0xE0, 0xAD, 0x100 - 0xC2, 0xD1 - 0xC2, 0xCC,
    0xCD,         0xF0,        0xB0, 0xFE, 0xA4, 0x01,         0x04,        0xE2,
    0x8D,         0xEF,        0xB8, 0x9F, 0x87, 0x8F,         0xBB};
using Splats = SplatsOf<SplatByte, kSplatCount>;

// The lanes of the block as the masks tell them: where a character starts
// that they know (ascii among them), a continuation byte, the characters
// that join the one before them, ZWJ, and the leads by their lengths.
struct Lanes {
  LaneMask starts;  // every character the masks know, ASCII included
  LaneMask ascii;
  LaneMask continuations;
  LaneMask joins;
  LaneMask zwj;
  LaneMask longer;  // a lead of 2 bytes or more
  LaneMask third;   // of 3 or 4
  LaneMask fourth;  // of 4
};

KWIRLAX_PATH_CODE inline Lanes LanesOf(Block v, const PlainSplats& p, const Splats& k,
                                       Block devanagari, Block bitOfIndex) {
  const Block n1 = v.template ShiftDownAcross<1>();
  const Block n2 = v.template ShiftDownAcross<2>();
  const Block n3 = v.template ShiftDownAcross<3>();
  const Block ascii = InRange(v, k[kMinusSpace], k[kPrintables]);
  const Block continuation = HasBits(v, p[kC0], p[k80]);
  // U+0080-047F but the controls U+0080-009F and U+00AD.
  const Block control = (v == k[kC2]) & (HasBits(n1, k[kE0], p[k80]) | (n1 == k[kAD]));
  const Block two = Block::AndNot(control, InRange(v, k[kMinusC2], k[kTwoSpan]));
  const Block mark = (v == k[kCC]) | Block::AndNot(HasBits(n1, k[kF0], k[kB0]), v == k[kCD]);
  // U+0900-097F, its joining bit looked up by the last byte's low nibble
  // and, for the bit, the second byte's low bit and the last's bits 4-5.
  const Block indic = (v == k[kE0]) & HasBits(n1, k[kFE], k[kA4]);
  const Block bitIndex = HighNibbles(n2) + (HasBits(n1, k[k01], k[k01]) & k[k04]);
  const Block indicJoins = Block::AndNot((Block::Shuffle(devanagari, n2 & k[kTwoSpan]) &
                                          Block::Shuffle(bitOfIndex, bitIndex)) == Block::Zero(),
                                         indic);
  const Block zwj = (v == k[kE2]) & (n1 == p[k80]) & (n2 == k[k8D]);
  const Block selector = (v == k[kEF]) & (n1 == k[kB8]) & HasBits(n2, k[kF0], p[k80]);
  const Block three = indic | zwj | selector;
  const Block emoji = Block::AndNot(n2 == k[k87], (v == k[kF0]) & (n1 == k[k9F]));
  const Block tone = (n2 == k[k8F]) & (LaneMax(n3, k[kBB]) == n3);
  const Block joins = mark | indicJoins | zwj | selector | (emoji & tone);
  const Block four = emoji;
  const LaneMask asciiBits = ascii.Bits();
  const LaneMask threeBits = three.Bits(), fourBits = four.Bits();
  const LaneMask longerBits = two.Bits() | threeBits | fourBits;
  return {asciiBits | longerBits, asciiBits,  continuation.Bits(),
          joins.Bits(),           zwj.Bits(), longerBits,
          threeBits | fourBits,   fourBits};
}

// Each lane the greatest of the kReach lanes before it (PrefixMaxBefore), or
// of itself and the kReach - 1 after it (SuffixMax).
template <int kReach>
KWIRLAX_PATH_CODE inline Block SpreadUp(Block y) {
  if constexpr (kReach <= 1) {
    return y;
  } else {
    const Block half = SpreadUp<kReach / 2>(y);
    return LaneMax(half, half.template ShiftUpAcross<kReach / 2>());
  }
}
template <int kReach>
KWIRLAX_PATH_CODE inline Block SpreadDown(Block y) {
  if constexpr (kReach <= 1) {
    return y;
  } else {
    const Block half = SpreadDown<kReach / 2>(y);
    return LaneMax(half, half.template ShiftDownAcross<kReach / 2>());
  }
}

// Above every lane number: the suffix scan takes kAboveLanes - lane, so that
// the nearest start after a lane is the greatest.
constexpr char kAboveLanes = 0x7F;

// The clusters in order, as marks.h's units, from the reversed block's
// starts (each cluster's last lane there), none longer than kReach.
template <int kReach>
KWIRLAX_PATH_CODE inline Block ClustersInOrder(Block starts) {
  const Block lanes = LaneNumbers();
  const Block first =
      SpreadUp<kReach>((starts & (lanes + Block::Splat(1))).template ShiftUpAcross<1>());
  const Block base = SpreadDown<kReach>(starts & (Block::Splat(kAboveLanes) - lanes));
  return (base - first) +
         (lanes + ShuffleBias() + Block::Splat(static_cast<char>(Block::kSize - 1 - kAboveLanes)));
}

// Blocks back from from while a whole block is left after first.
KWIRLAX_PATH_CODE __attribute__((noinline)) Ends ClusterBlocks(const char* text, std::size_t first,
                                                               Ends at) {
  const Block devanagari = Block::Table(kDevanagari.joins);
  const Block bitOfIndex = Block::Table(kBitOfIndex);
  const PlainSplats p = MakeSplats<PlainByte>(kPlainBytes);
  const Splats k = MakeSplats<SplatByte>(kSplatBytes);
  const Block swapIndex = LaneNumbers() + ShuffleBias();
  std::size_t from = at.from;
  char* to = at.to;
  // Whether the first character that the plain blocks wrote may join the
  // one before it, as transform/generic/utf8_plain.h tells.
  bool joinable = false;
  while (from - first >= Block::kSize) {
    Ends written{from, to};
    if (TakePlainBlock(text, p, swapIndex, written)) {
      from = written.from;
      to = written.to;
      joinable = true;
      continue;
    }
    if (joinable) {
      joinable = false;
      if (TakeBackJoinable(text, written)) {
        from = written.from;
        to = written.to;
        continue;
      }
    }
    const char* const block = text + from - Block::kSize;
    const Block v = Block::Load(block);
    // The first character's start is sure when it is the text's, or when an
    // ASCII byte comes before it and it does not join.
    const bool afterAscii = from == Block::kSize || static_cast<unsigned char>(block[-1]) < 0x80;
    const Lanes lanes = LanesOf(v, p, k, devanagari, bitOfIndex);
    // Every lane a known character or a continuation byte, each where the
    // leads before it say, but those before the first character (of one
    // from before); and no character past the block.
    const LaneMask firstStart = lanes.starts & (0 - lanes.starts);
    const WideMask expected =
        WideMask{lanes.longer} << 1 | WideMask{lanes.third} << 2 | WideMask{lanes.fourth} << 3;
    const LaneMask leading = firstStart - 1;
    if (firstStart == 0 || (lanes.starts | lanes.continuations) != kAllLanes ||
        (expected >> Block::kSize) != 0 ||
        ((static_cast<LaneMask>(expected) ^ lanes.continuations) & ~leading) != 0) {
      break;
    }
    LaneMask starts = lanes.starts & ~lanes.joins;
    if (!(firstStart == 1 && afterAscii)) starts &= ~firstStart;
    // Whether a pictograph after ZWJ joins it hangs on what comes before
    // the ZWJ (GB11): the walk's.
    if (lanes.zwj != 0) break;
    if (starts == 0) break;
    const Block index =
        ClustersInOrder<static_cast<int>(Block::kSize)>(ReverseBlock(Block::FromBits(starts)));
    ShuffleLanes(v, index).Store(to);
    const std::size_t whole = Block::kSize - LowestSetBit(starts);
    to += whole;
    from -= whole;
  }
  Ends written{from, to};
  if (joinable) TakeBackJoinable(text, written);
  return written;
}

}  // namespace utf8_units
}  // namespace

// Backwards of text[first, from), first and from cluster boundaries, into
// out[0, from - first): by whole blocks from from back, a block the masks
// cannot tell walked from a sure boundary before it; returns where it
// stopped, less than a block after first, the rest the walk's.
KWIRLAX_PATH_KERNEL std::size_t Utf8Backwards(const char* text, std::size_t first, std::size_t from,
                                              char* out) {
  using utf8_units::Ends;
  if (from - first < Block::kSize) return from;  // nothing for the blocks, nor their set-up
  Ends at{from, out};
  // The walk takes a block where the masks cannot tell one, and twice as
  // much each time the blocks then take nothing, up to kLongestWalk: text
  // that the masks do not know costs a failed block now and then only.
  constexpr std::size_t kLongestWalk = 16 * Block::kSize;
  std::size_t walk = Block::kSize;
  // Where the walk takes more than the blocks, the blocks stop: text that
  // the masks seldom know is walked at the walk's own cost, and little more.
  std::size_t walked = 0;
  for (;;) {
    const std::size_t before = at.from;
    at = utf8_units::ClusterBlocks(text, first, at);
    if (at.from - first < Block::kSize || 2 * walked > from - at.from) return at.from;
    walk = at.from != before ? Block::kSize : walk < kLongestWalk ? 2 * walk : walk;
    // The text before at.from walked, from a boundary that needs nothing
    // before it.
    std::size_t sure = at.from - first > walk
                           ? grapheme::SureBoundaryAtOrBefore(text, at.from - walk, at.from)
                           : first;
    if (sure < first) sure = first;
    grapheme::WriteClustersReversed(text, sure, at.from, at.to);
    walked += at.from - sure;
    at.to += at.from - sure;
    at.from = sure;
  }
}
