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

// The lanes that start a unit: every byte that is no mark.
// The tables come as blocks, loaded once before a loop: the loop's stores
// might write over them, for all the compiler knows.
KWIRLAX_PATH_CODE inline Block UnitStarts(Block v, Block lowTable, Block highTable) {
  const Block low = Block::Shuffle(lowTable, v & Block::Splat(0x0F));
  const Block high = Block::Shuffle(highTable, HighNibbles(v));
  return (low & high) == Block::Zero();
}

// The number of the highest bit set (bits not 0), by the bit scan itself:
// GCC takes 31 less the count of leading zeros back only by an xor.
KWIRLAX_PATH_CODE inline std::size_t LastBit(unsigned bits) {
#if defined(__clang__)
  return 31 - static_cast<unsigned>(__builtin_clz(bits));
#elif defined(__x86_64__)
  return static_cast<std::size_t>(__builtin_ia32_bsrdi(bits));
#else
  return static_cast<std::size_t>(__builtin_ia32_bsrsi(static_cast<int>(bits)));
#endif
}

// Above every lane number: the suffix scan takes kAboveLanes - lane, so that
// the nearest start after a lane is the greatest.
constexpr char kAboveLanes = 0x7F;

// The block's units in order, from the reversed block's starts: in the
// reversed block each unit is its marks, last first, then its base, and
// lane j of the unit [a, b] takes reversed lane a + b - j, text lane
// (kSize - 1) - (a + b - j). a is one past the last start before j, b the
// first start at or after j, each the greatest of 3 lanes: a start's lane
// counts 3 more than a mark's, so that where the 3 lanes are marks, the
// farthest stands for the start beyond it (no unit is longer than a letter
// and 3 marks). Lane i counts a + 3 = i + 4 for a start, i + 1 for a mark
// (the lanes before the block starts), and kAboveLanes - b = kAboveLanes - i
// for a start, 3 less for a mark.
// Eight lanes, text "xB'C''D" and a start after them, marks ' (starts x, B,
// C, D):
//   reversed lane   0 1 2 3 4 5 6 7
//   reversed        y D ' ' C ' B x
//   a               0 1 2 2 2 5 5 7
//   b               0 1 4 4 4 6 6 7
//   a + b - j       0 1 4 3 2 6 5 7   ->  y D C ' ' B ' x
// Lanes after the last start (a unit from the block before) come last, in
// no order that matters. Inlined always: as a call, which Clang made of it
// where its constants are loads, the blocks' loop keeps no vector in a
// register across it.
KWIRLAX_PATH_CODE __attribute__((always_inline)) inline Block UnitsInOrder(Block starts) {
  const Block lanes = LaneNumbers();
  const Block three = Block::Splat(3);
  const Block start = starts & three;
  const Block past = (lanes + Block::Splat(1)) + start;
  const Block first =
      LaneMax(LaneMax(Block::LanesBefore<1>(past, three), Block::LanesBefore<2>(past, three)),
              Block::LanesBefore<3>(past, three));
  const Block ahead = (Block::Splat(kAboveLanes - 3) - lanes) + start;
  const Block base = LaneMax(LaneMax(ahead, ahead.template ShiftDownAcross<1>()),
                             ahead.template ShiftDownAcross<2>());
  // (kSize - 1) - (a + b - j) with a = first - 3, b = kAboveLanes - base.
  return (base - first) + (lanes + ShuffleBias() +
                           Block::Splat(static_cast<char>(Block::kSize - 1 + 3 - kAboveLanes)));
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
KWIRLAX_PATH_CODE __attribute__((noinline)) BlocksEnd UnitBlocks(const CodePage& page, BlocksEnd at,
                                                                 const char* const last) {
  const char* from = at.from;
  char* to = at.to;
  const Block lowTable = Block::Table(page.markLow);
  const Block highTable = Block::Table(page.markHigh);
  while (from >= last) {
    const Block v = Block::Load(from - Block::kSize);
    const Block reversed = ReverseBlock(v);
    const Block starts = UnitStarts(reversed, lowTable, highTable);
    const LaneMask startBits = starts.Bits();
    // No two lanes of no start in a row (the lane before the reversed block
    // is a start, the block's end ending a unit): units of one mark at
    // most; no three, of two. Four in a row: a unit longer than the scans
    // reach, left to the loop with the rest. The scripts' blocks mostly
    // hold a letter with two marks.
    const LaneMask pairs = startBits | ((startBits << 1) + 1) | ~kAllLanes;
    Block index;
    if (__builtin_expect(pairs == kEveryBit, 0)) {
      if (startBits == kAllLanes) {
        // No mark: characters of their own, reversed as by the byte kernels.
        reversed.Store(to);
        to += Block::kSize;
        from -= Block::kSize;
        continue;
      }
      index = PairsInOrder(starts);
    } else if (__builtin_expect((pairs | ((startBits << 2) + 3)) == kEveryBit, 1)) {
      index = TriplesInOrder(starts);
    } else {
      if ((pairs | ((pairs << 2) + 3)) != kEveryBit) break;
      index = UnitsInOrder(starts);
    }
    ShuffleLanes(v, index).Store(to);
    // Up to the last start: the lanes after it in the reversed block are a
    // unit from before (3 at most, as the runs above say). Where one of the
    // last two lanes starts one (most blocks), by branches that the
    // processor predicts, so that the next block's load need not wait for
    // this block's starts; else by a bit scan.
    if ((startBits >> (Block::kSize - 1)) != 0) {
      to += Block::kSize;
      from -= Block::kSize;
      continue;
    }
    if ((startBits >> (Block::kSize - 2)) != 0) {
      to += Block::kSize - 1;
      from -= Block::kSize - 1;
      continue;
    }
    const std::size_t lastStart = LastBit(startBits);
    to += lastStart + 1;
    from -= lastStart + 1;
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
  // The text left and the output written always add up to the text's size,
  // so one bound on the text left keeps both the load and the store in.
  const std::size_t size = p;
  const std::size_t lowest = limit >= size ? Block::kSize : size - limit + Block::kSize;
  // A block that starts with lanes of a unit from before is stored whole,
  // those lanes last: the next block's store, or the writers' loop after
  // the last, writes over them. The loop writes byte by byte up to the
  // limit, and so over every one of them.
  p = static_cast<std::size_t>(UnitBlocks(page, {bytes + p, out}, bytes + lowest).from - bytes);
  if (p < lowest && p > 0 && size - p < limit) {
    // Less room or text left than a block: the block that ends there, or
    // the text's first, into a buffer, and what of it is the text's and
    // fits copied.
    const std::size_t start = p >= Block::kSize ? p - Block::kSize : 0;
    alignas(Block::kSize) char units[Block::kSize];
    const char* const end = bytes + start + Block::kSize;
    const char* const written = UnitBlocks(page, {end, units}, end).to;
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
