// Backwards by whole blocks in the single-byte code pages of marks (874,
// 1255, 1256, 1258), written once for every block width: the block is
// reversed, and one shuffle of it puts each unit, a character and the marks
// after it, back in order.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h,
//   and scalar/kernels.h (with it transform/code_page.h);
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - defined ReverseBlock(Block v): the block's bytes in reverse order;
//   ShuffleBias(): a block to add to a shuffle's indexes, and
//   ShuffleLanes(Block v, Block index): each lane v's lane at index less
//   that lane's ShuffleBias(), for any index below Block::kSize once less
//   it (lanes of other indexes are left unspecified); HighNibbles(Block
//   v): each byte shifted right by 4; and LaneMax(Block a, Block b): the
//   byte-wise unsigned maximum.
// The block's operations that it takes: Load, Store, Table, Splat, Zero,
// Bits, Shuffle, ShiftUpAcross, ShiftDownAcross, LanesBefore and the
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

#include "transform/generic/lane_numbers.h"

namespace {

using LaneMask = typename Block::Mask;

// The lanes whose bits Bits gives.
constexpr LaneMask kAllLanes = static_cast<LaneMask>(~LaneMask{0}) >>
                               (8 * sizeof(LaneMask) - Block::kSize);

constexpr LaneMask kEveryBit = static_cast<LaneMask>(~LaneMask{0});

// Each lane the greatest of the 4 lanes before it (PrefixMaxBefore), or of
// itself and the 3 after it (SuffixMax), by shifts over the whole block.
KWIRLAX_PATH_CODE inline Block PrefixMaxBefore(Block x) {
  const Block near = LaneMax(x.template ShiftUpAcross<1>(), x.template ShiftUpAcross<2>());
  return LaneMax(near, near.template ShiftUpAcross<2>());
}
KWIRLAX_PATH_CODE inline Block SuffixMax(Block x) {
  const Block near = LaneMax(x, x.template ShiftDownAcross<1>());
  return LaneMax(near, near.template ShiftDownAcross<2>());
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
// The tables come as blocks, loaded once before a loop: the loop's stores
// might write over them, for all the compiler knows.
KWIRLAX_PATH_CODE inline Block UnitStarts(Block v, Block lowTable, Block highTable) {
  const Block low = Block::Shuffle(lowTable, v & Block::Splat(0x0F));
  const Block high = Block::Shuffle(highTable, HighNibbles(v));
  return (low & high) == Block::Zero();
}

// Above every lane number: the suffix scan takes kAboveLanes - lane, so that
// the nearest start after a lane is the greatest.
constexpr char kAboveLanes = 0x7F;

// The block's units in order, from the reversed block's starts: in the
// reversed block each unit is its marks, last first, then its base, and
// lane j of the unit [a, b] takes reversed lane a + b - j, text lane
// (kSize - 1) - (a + b - j). a is one past the last start before j, the
// greatest of the numbers one past each start's in the 4 lanes before; b is
// the first start at or after j, found as the greatest kAboveLanes - lane.
// Eight lanes, text "xB'C''D" and a start after them, marks ' (starts x, B,
// C, D):
//   reversed lane   0 1 2 3 4 5 6 7
//   reversed        y D ' ' C ' B x
//   a               0 1 2 2 2 5 5 7
//   b               0 1 4 4 4 6 6 7
//   a + b - j       0 1 4 3 2 6 5 7   ->  y D C ' ' B ' x
// Lanes after the last start (a unit from the block before) come last, in
// no order that matters. No unit is longer than a letter and 3 marks.
KWIRLAX_PATH_CODE inline Block UnitsInOrder(Block starts) {
  const Block lanes = LaneNumbers();
  const Block first = PrefixMaxBefore(starts & (lanes + Block::Splat(1)));
  const Block base = SuffixMax(starts & (Block::Splat(kAboveLanes) - lanes));
  // (kSize - 1) - (a + b - j) with b = kAboveLanes - base.
  return (base - first) +
         (lanes + ShuffleBias() + Block::Splat(static_cast<char>(Block::kSize - 1 - kAboveLanes)));
}

// The same where no unit is longer than a letter and one mark: a mark's lane
// takes the base after it, the base's the mark before it, and every other
// lane its own. With starts 0xFF (-1) and marks 0, lane j takes reversed
// lane j + starts[j] - starts[j - 1], the lane before the block a start.
KWIRLAX_PATH_CODE inline Block PairsInOrder(Block starts) {
  return (Block::LanesBefore<1>(starts, Block::Splat(static_cast<char>(0xFF))) - starts) +
         (ShuffleBias() + Block::Splat(static_cast<char>(Block::kSize - 1)) - LaneNumbers());
}

// The same where no unit is longer than a letter and two marks. With
// starts 0xFF (-1) and marks 0, and s1, s2 the starts 1 and 2 lanes on (the
// lanes after the block no start) and s_1, s_2 those 1 and 2 before (the
// lanes before the block starts), lane j of the reversed block counts the
// marks from it to its base, f = 2 + s + (s | s1), and those from the base
// or mark before it back, g = 2 + s_1 + (s_1 | s_2), and takes reversed
// lane j + f - g: text lane (kSize - 1) - j - s - (s | s1) + s_1 + (s_1 |
// s_2).
KWIRLAX_PATH_CODE inline Block TriplesInOrder(Block starts) {
  const Block before = Block::Splat(static_cast<char>(0xFF));
  const Block lastBefore = Block::LanesBefore<1>(starts, before);
  const Block startsOn = starts | starts.template ShiftDownAcross<1>();
  const Block startsBefore = lastBefore | Block::LanesBefore<2>(starts, before);
  return ((lastBefore + startsBefore) - (starts + startsOn)) +
         (ShuffleBias() + Block::Splat(static_cast<char>(Block::kSize - 1)) - LaneNumbers());
}

// Blocks back from the end of the text left while their start is at or
// after last - kSize, each stored at the output's end: where they end, the
// text left then ending at last or before, or at a unit longer than the
// blocks take. Out of line, as
// the kernel takes it twice: for the blocks that fit, then for the last
// into a buffer.
struct BlocksEnd {
  const char* from;  // the end of the text left
  char* to;          // the end of the output
};
KWIRLAX_PATH_CODE __attribute__((noinline)) BlocksEnd UnitBlocks(const CodePage& page,
                                                                 const MarkTables& tables,
                                                                 BlocksEnd at,
                                                                 const char* const last) {
  const char* from = at.from;
  char* to = at.to;
  const Block lowTable = Block::Table(tables.low);
  const Block highTable = Block::Table(tables.high);
  while (from >= last) {
    const Block v = Block::Load(from - Block::kSize);
    const Block reversed = ReverseBlock(v);
    const Block starts = UnitStarts(reversed, lowTable, highTable);
    const LaneMask startBits = starts.Bits();
    if (startBits == kAllLanes) {
      // No mark: characters of their own, reversed as by the byte kernels.
      reversed.Store(to);
      to += Block::kSize;
      from -= Block::kSize;
      continue;
    }
    // No two lanes of no start in a row (the lane before the reversed block
    // is a start, the block's end ending a unit): units of one mark at
    // most; no three, of two. Four in a row: a unit longer than the scans
    // reach, left to the loop with the rest.
    const LaneMask pairs = startBits | ((startBits << 1) + 1) | ~kAllLanes;
    Block index;
    if (pairs == kEveryBit) {
      index = PairsInOrder(starts);
    } else if ((pairs | ((startBits << 2) + 3)) == kEveryBit) {
      index = TriplesInOrder(starts);
    } else {
      if ((pairs | ((pairs << 2) + 3)) != kEveryBit) break;
      index = UnitsInOrder(starts);
    }
    ShuffleLanes(v, index).Store(to);
    // Up to the last start: the lanes before the block's first start are a
    // unit from before (3 at most, as the runs above say), counted byte by
    // byte: a short loop whose end the processor predicts, so that the next
    // block's load need not wait for this block's starts.
    const char* const block = from - Block::kSize;
    std::size_t before = 0;
    while (before < 3 && page.IsMarkByte(static_cast<unsigned char>(block[before]))) ++before;
    const std::size_t whole = Block::kSize - before;
    to += whole;
    from -= whole;
  }
  return {from, to};
}

}  // namespace

KWIRLAX_PATH_KERNEL std::size_t MarksBackwards(const CodePage& page, std::string_view text,
                                               char* out, std::size_t limit, std::size_t& rest) {
  const char* const bytes = text.data();
  std::size_t p = text.size();
  if (p < Block::kSize || limit < Block::kSize) {
    rest = p;
    return 0;
  }
  const MarkTables tables = MarkTablesOf(page);
  // The text left and the output written always add up to the text's size,
  // so one bound on the text left keeps both the load and the store in.
  const std::size_t size = p;
  const std::size_t lowest = limit >= size ? Block::kSize : size - limit + Block::kSize;
  // A block that starts with lanes of a unit from before is stored whole,
  // those lanes last: the next block's store, or the writers' loop after
  // the last, writes over them. The loop writes byte by byte up to the
  // limit, and so over every one of them.
  p = static_cast<std::size_t>(UnitBlocks(page, tables, {bytes + p, out}, bytes + lowest).from -
                               bytes);
  if (p < lowest && p > 0 && size - p < limit) {
    // Less room or text left than a block: the block that ends there, or
    // the text's first, into a buffer, and what of it is the text's and
    // fits copied.
    const std::size_t start = p >= Block::kSize ? p - Block::kSize : 0;
    alignas(Block::kSize) char units[Block::kSize];
    const char* const end = bytes + start + Block::kSize;
    const char* const written = UnitBlocks(page, tables, {end, units}, end).to;
    // The lanes before the text left were written already.
    const std::size_t skip = start + Block::kSize - p;
    const std::size_t whole = static_cast<std::size_t>(written - units);
    if (whole > skip) {
      const std::size_t room = limit - (size - p);
      const std::size_t n = whole - skip < room ? whole - skip : room;
      __builtin_memcpy(out + (size - p), units + skip, n);
      p -= n;
    }
  }
  rest = p;
  return size - p;
}
