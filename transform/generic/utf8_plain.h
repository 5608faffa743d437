// Backwards in UTF-8 over plain blocks, written once for every block width:
// blocks of ASCII and of accented Latin as keyboards write it (U+00C0-02FF,
// no mark), where every character is a cluster of its own. Such a block is
// the block with each character's two bytes swapped, reversed. The first
// character that a run of them writes may join the one before the run
// (after a Prepend, or LF after CR); within the run it does not, as the
// block before ends in ASCII but CR, or in accented Latin. So the run's
// first character is checked once, when the run ends.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE for its instruction set;
// - defined ReverseBlock, ShuffleBias and ShuffleLanes as
//   transform/generic/marks.h takes them, ShuffleBias a multiple of 16 in
//   each lane.
// The block's operations that it takes: Load, Store, Splat, Bits, Min,
// Shuffle (within each 16 lanes, by the index's low 4 bits) and
// the byte-wise |, &, +, -, ==; and its vector v, held in a register that
// the compiler cannot see into.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/utf8_plain.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/utf8_plain.h needs KWIRLAX_PATH_CODE, the path's target"
#endif

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock && MaskHoldsEveryLane<Block>(),
              "transform/generic/utf8_plain.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h, with a bit a lane");

#include "transform/generic/lane_numbers.h"

namespace {
namespace utf8_units {

using LaneMask = typename Block::Mask;

// The lanes whose bits Bits gives.
constexpr LaneMask kAllLanes = static_cast<LaneMask>(~LaneMask{0}) >>
                               (8 * sizeof(LaneMask) - Block::kSize);

// Bytes to compare with, each in every lane, made once before a loop and
// hidden from the compiler: it would make each again in the loop, a few
// instructions each, where a load from the stack is one or none. Byte
// names the bytes' places in the table.
template <typename Byte, std::size_t kCount>
struct SplatsOf {
  Block of[kCount];
  KWIRLAX_PATH_CODE Block operator[](Byte b) const { return of[b]; }
};

template <typename Byte, std::size_t kCount>
KWIRLAX_PATH_CODE inline SplatsOf<Byte, kCount> MakeSplats(const unsigned char (&bytes)[kCount]) {
  SplatsOf<Byte, kCount> splats;
#pragma GCC unroll 1
  for (std::size_t b = 0; b < kCount; ++b) {
    splats.of[b] = Block::Splat(static_cast<char>(bytes[b]));
    __asm__("" : "+x"(splats.of[b].v));
  }
  return splats;
}

// The bytes that a plain block compares with.
enum PlainByte : unsigned { kCR, kMinusC3, kLatinSpan, kC0, k80, kPlainByteCount };
constexpr unsigned char kPlainBytes[kPlainByteCount] = {'\r', 0x100 - 0xC3, 0xCB - 0xC3, 0xC0,
                                                        0x80};
using PlainSplats = SplatsOf<PlainByte, kPlainByteCount>;

// Each lane from a range: v + minus, unsigned, at most span.
KWIRLAX_PATH_CODE inline Block InRange(Block v, Block minus, Block span) {
  const Block d = v + minus;
  return Block::Min(d, span) == d;
}
KWIRLAX_PATH_CODE inline Block HasBits(Block v, Block mask, Block bits) {
  return (v & mask) == bits;
}

// Whether a cluster starts at q, where an ASCII or accented Latin character
// starts: always, unless the character before it is Prepend, or is CR and
// it LF. So surely after ASCII but CR, and after any character of two
// bytes, all below the first Prepend, U+0600.
KWIRLAX_PATH_CODE inline bool BreaksBefore(const char* text, const char* q) {
  const std::size_t at = static_cast<std::size_t>(q - text);
  if (at == 0) return true;
  const auto last = static_cast<unsigned char>(q[-1]);
  if (last < 0x80) return last != '\r';
  return at >= 2 && (last & 0xC0) == 0x80 && static_cast<unsigned char>(q[-2] - 0xC2) < 0xD8 - 0xC2;
}

// The end of the text left and of the output written.
struct Ends {
  std::size_t from;
  char* to;
};

// Gives the walk back the first character written, ASCII or accented
// Latin, where it may join the one before it; whether it did.
KWIRLAX_PATH_CODE inline bool TakeBackJoinable(const char* text, Ends& at) {
  if (BreaksBefore(text, text + at.from)) return false;
  const std::size_t length = static_cast<unsigned char>(text[at.from]) >= 0xC0 ? 2 : 1;
  at.from += length;
  at.to -= length;
  return true;
}

// Writes the block that ends at at.from, if it is plain, and whether it
// was. Told on the reversed block, where each character's second byte
// comes before its first: every second is followed by its lead, but in the
// top lane (a character begun before the block, left to the next), and
// lane 0 holds no lead (a character that the block's end would cut). CR,
// which LF may follow, is never plain. swapIndex is LaneNumbers() +
// ShuffleBias().
KWIRLAX_PATH_CODE inline bool TakePlainBlock(const char* text, const PlainSplats& k,
                                             Block swapIndex, Ends& at) {
  const Block reversed = ReverseBlock(Block::Load(text + at.from - Block::kSize));
  const LaneMask high = (reversed | (reversed == k[kCR])).Bits();
  Block written = reversed;
  LaneMask seconds = 0;
  if (high != 0) {
    const Block lead = InRange(reversed, k[kMinusC3], k[kLatinSpan]);
    const Block second = HasBits(reversed, k[kC0], k[k80]);
    const LaneMask leads = lead.Bits();
    seconds = second.Bits();
    if ((leads | seconds) != high || ((seconds << 1 & kAllLanes) ^ leads) != 0) {
      return false;
    }
    // Each pair swapped: the second takes the lane after it, the lead the
    // lane before. A byte shuffle reaches within 16 lanes, by the index's
    // low 4 bits, which the bias leaves as they are; a pair across lanes 15
    // and 16 takes the shuffle of any lanes.
    const Block index = swapIndex + lead - second;
    if (Block::kSize > 16 && (seconds >> 15 & 1) != 0) {
      written = ShuffleLanes(reversed, index);
    } else {
      written = Block::Shuffle(reversed, index);
    }
  }
  written.Store(at.to);
  // By a branch that the processor predicts, so that the next block's load
  // need not wait for this block's bits.
  if (__builtin_expect((seconds >> (Block::kSize - 1)) == 0, 1)) {
    at.to += Block::kSize;
    at.from -= Block::kSize;
  } else {
    at.to += Block::kSize - 1;
    at.from -= Block::kSize - 1;
  }
  return true;
}

// Plain blocks back from at.from while a whole block is left after first,
// then the run's first character given back where it may join the one
// before: where they end, a cluster boundary.
KWIRLAX_PATH_CODE inline __attribute__((noinline)) Ends PlainBlocks(const char* text,
                                                                    std::size_t first, Ends at) {
  const PlainSplats k = MakeSplats<PlainByte>(kPlainBytes);
  const Block swapIndex = LaneNumbers() + ShuffleBias();
  const std::size_t start = at.from, last = first + Block::kSize;
  while (at.from >= last && TakePlainBlock(text, k, swapIndex, at)) {
  }
  if (at.from != start) TakeBackJoinable(text, at);
  return at;
}

}  // namespace utf8_units
}  // namespace
