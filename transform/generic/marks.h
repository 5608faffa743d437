// Backwards by whole blocks in the single-byte code pages of marks (874,
// 1255, 1256, 1258), written once for every block width: the block is
// reversed and each unit in it, a character and the marks after it, put
// back in order.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h,
//   and scalar/kernels.h (with it transform/code_page.h);
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - defined ReverseBlock(Block v): the block's bytes in reverse order;
//   ShuffleLanes(Block v, Block index): each lane v's lane at index, for
//   any index below Block::kSize (lanes of other indexes are left
//   unspecified); HighNibbles(Block v): each byte shifted right by 4; and
//   LaneMax(Block a, Block b): the byte-wise unsigned maximum.
// The block's operations that it takes: Load, Store, Table, Splat, Zero,
// Bits, Shuffle, ShiftUp, LastLaneOfHalfBefore, ByteBefore and the
// byte-wise |, &, +, -, ==.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/marks.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/marks.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/marks.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include "transform/block_contract.h"

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock,
              "transform/generic/marks.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h");
static_assert(MaskHoldsEveryLane<Block>(),
              "transform/generic/marks.h: the block's mask has a bit for each lane");
static_assert(sizeof(ReverseBlock(Block::Zero())) == sizeof(Block) &&
                  sizeof(ShuffleLanes(Block::Zero(), Block::Zero())) == sizeof(Block) &&
                  sizeof(HighNibbles(Block::Zero())) == sizeof(Block) &&
                  sizeof(LaneMax(Block::Zero(), Block::Zero())) == sizeof(Block),
              "transform/generic/marks.h: the path defines ReverseBlock, ShuffleLanes, "
              "HighNibbles and LaneMax first");

namespace {

// Each lane's own number, 0 to the widest block's last.
alignas(kWidestBlock) constexpr std::uint8_t kLaneNumbers[kWidestBlock] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
static_assert(kWidestBlock == 32, "one number a lane of the widest block");

using LaneMask = typename Block::Mask;

// The most lanes of a unit that the blocks take: a letter and three marks.
constexpr std::size_t kLongestUnit = 4;

// The lanes whose bits Bits gives.
constexpr LaneMask kAllLanes = static_cast<LaneMask>(~LaneMask{0}) >>
                               (8 * sizeof(LaneMask) - Block::kSize);

KWIRLAX_PATH_CODE inline Block LaneNumbers() {
  return Block::Load(reinterpret_cast<const char*>(kLaneNumbers));
}

// Each lane the greatest of the lanes up to 3 back, and lane 15 of the half
// before: enough where that greatest is never further back.
KWIRLAX_PATH_CODE inline Block NearPrefixMax(Block x) {
  x = LaneMax(x, x.template ShiftUp<1>());
  x = LaneMax(x, x.template ShiftUp<2>());
  return LaneMax(x, x.LastLaneOfHalfBefore());
}

// The marks of a single-byte code page as two nibble tables: a byte b is a
// mark when low[b & 15] & high[b >> 4] is not 0. Every mark is 0x80 or more,
// so high gives each of the nibbles 8 to F a bit of its own, and low[n] has
// the bits of the high nibbles h for which h n is a mark.
struct MarkTables {
  alignas(16) std::uint8_t low[16];
  alignas(16) std::uint8_t high[16];
};

// The low table a 16-byte block at a time: the kinds of the bytes h0-hF
// compared with a mark's give high[h] in each mark's lane.
KWIRLAX_PATH_CODE inline MarkTables MarkTablesOf(const CodePage& page) {
  MarkTables tables{};
  Block16 low = Block16::Zero();
#pragma GCC unroll 1
  for (unsigned h = 8; h < 16; ++h) {
    const auto bit = static_cast<std::uint8_t>(1u << (h - 8));
    tables.high[h] = bit;
    const Block16 kinds = Block16::Load(reinterpret_cast<const char*>(page.byteKinds) + 16 * h);
    low = low | ((kinds == Block16::Splat(static_cast<char>(kMarkByte))) &
                 Block16::Splat(static_cast<char>(bit)));
  }
  low.Store(reinterpret_cast<char*>(tables.low));
  return tables;
}

// The lanes that start a unit: every byte that is no mark.
KWIRLAX_PATH_CODE inline Block UnitStarts(Block v, const MarkTables& tables) {
  const Block low = Block::Shuffle(Block::Table(tables.low), v & Block::Splat(0x0F));
  const Block high = Block::Shuffle(Block::Table(tables.high), HighNibbles(v));
  return (low & high) == Block::Zero();
}

// The block's units put back in order once the block is reversed. For text
// lane i in the unit [s, e] (s its base, e its last mark), lane i takes
// text lane s + e - i, which reverses the unit in place; the reversed block
// then holds each unit in order. s is the last start at or before i, the
// greatest of the starts' lane numbers up to i; e is found the same way in
// the reversed block, from the lanes that end a unit (those before a start,
// and the last). Eight lanes, "xB'C''D" with marks ' (starts x, B, C, D):
//   lane           0 1 2 3 4 5 6 7
//   text           x B ' C ' ' D
//   s              0 1 1 3 3 3 6 7
//   e              0 2 2 5 5 5 6 7
//   s + e - i      0 2 1 5 4 3 6 7   ->  x ' B ' ' C D   (units reversed)
//   reversed                             D C ' ' B ' x
// Lanes before the first start (a unit from the block before) come last,
// in no order that matters.
// No unit is longer than kLongestUnit lanes.
KWIRLAX_PATH_CODE inline Block UnitsInOrder(Block v, Block starts) {
  const Block lanes = LaneNumbers();
  const Block first = NearPrefixMax(starts & lanes);
  const Block ends = Block::ByteBefore(ReverseBlock(starts), Block::Splat(static_cast<char>(0xFF)));
  const Block lastFromEnd = NearPrefixMax(ends & lanes);
  const Block last = Block::Splat(static_cast<char>(Block::kSize - 1)) - ReverseBlock(lastFromEnd);
  return ReverseBlock(ShuffleLanes(v, (first + last) - lanes));
}

}  // namespace

KWIRLAX_PATH_KERNEL std::size_t MarksBackwards(const CodePage& page, std::string_view text,
                                               char* out, std::size_t limit, std::size_t& rest) {
  const char* const bytes = text.data();
  std::size_t p = text.size();
  std::size_t pos = 0;
  if (p < Block::kSize || limit < Block::kSize) {
    rest = p;
    return 0;
  }
  const MarkTables tables = MarkTablesOf(page);
  // A block that starts with lanes of a unit from before is stored whole,
  // those lanes last: the next block's store, or the writers' loop after
  // the last, writes over them. The loop writes byte by byte up to the
  // limit, and so over every one of them.
  while (p >= Block::kSize && pos + Block::kSize <= limit) {
    const Block v = Block::Load(bytes + p - Block::kSize);
    if (v.Bits() == 0) {
      // ASCII: characters of their own, reversed as by the byte kernels.
      ReverseBlock(v).Store(out + pos);
      pos += Block::kSize;
      p -= Block::kSize;
      continue;
    }
    const Block starts = UnitStarts(v, tables);
    // The lanes of a unit from before, counted byte by byte: a short loop
    // whose end the processor predicts, so that the next block's load need
    // not wait for this block's starts. Four or more, a unit longer than
    // the scans reach, are left to the loop with the rest.
    const char* const block = bytes + p - Block::kSize;
    std::size_t skip = 0;
    while (skip < kLongestUnit && page.IsMarkByte(static_cast<unsigned char>(block[skip]))) ++skip;
    if (skip == kLongestUnit) break;
    // Four lanes of no start in a row, from lane skip on: a unit longer than
    // the scans reach, left to the loop.
    const LaneMask from = static_cast<LaneMask>(kAllLanes << skip) & kAllLanes;
    const LaneMask others = static_cast<LaneMask>(~starts.Bits()) & from;
    if ((others & others >> 1 & others >> 2 & others >> 3) != 0) break;
    UnitsInOrder(v, starts).Store(out + pos);
    pos += Block::kSize - skip;
    p -= Block::kSize - skip;
  }
  rest = p;
  return pos;
}
