// The readers of a NUL-terminated text, and the mixed case of whole blocks,
// written once for every block width.
//
// Included inside a path's namespace, after the path has
// - included its block header (sse2/blocks.h, avx2/blocks.h), which brings
//   transform/block_contract.h, and scalar/kernels.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set.
// The block's operations that it takes: Load, LoadPastEnd,
// LoadAlignedPastEnd, Store, Splat, Zero, Bits, NulBits, FirstLanes, Min,
// SignedLess, ShiftUp, LastLaneOfHalfBefore, SpreadLastLane and the
// byte-wise |, &, ^, +, -, ==.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/terminated_text.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/terminated_text.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/terminated_text.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include "transform/block_contract.h"

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock,
              "transform/generic/terminated_text.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h");
static_assert(MaskHoldsEveryLane<Block>(),
              "transform/generic/terminated_text.h: the block's Mask has a bit for each lane");

namespace {

// TextLength's wide step: four aligned blocks, whose byte-wise minimum is 0
// exactly where one of them has a NUL. Taken only from a multiple of its own
// size, which divides the page, so that it never reads into a page that
// holds none of the text.
constexpr std::size_t kWideStep = kBlocksPerWideStep * Block::kSize;
static_assert(kWideStep <= kWidestStep && kPageSize % kWideStep == 0,
              "an aligned wide step never crosses a page");

// Whether a block of a NUL-terminated text may be read at p, which is part
// of it: yes when it stays in p's page; else only when the text has no NUL
// before the page ends, so that it goes on in the next page. That is read as
// the aligned block that ends the page, its bits before p shifted out:
//   16-byte blocks, p at offset 4090: block 4080-4095, bits of 4080-4089
//   dropped, and bytes 4090-4095 must hold no NUL.
KWIRLAX_PATH_CODE inline bool CanReadBlock(const char* p) {
  const std::size_t offset = reinterpret_cast<std::uintptr_t>(p) & (kPageSize - 1);
  if (offset <= kPageSize - Block::kSize) return true;
  const char* last = p - offset + kPageSize - Block::kSize;
  return (Block::LoadAlignedPastEnd(last).NulBits() >> (p - last)) == 0;
}

// 0xFF in the bytes of v in [first, first + 25]: one signed compare after
// an add that moves the range to the bottom of the signed bytes.
KWIRLAX_PATH_CODE inline Block InRange26(Block v, char first) {
  return Block::SignedLess(v + Block::Splat(static_cast<char>(0x80 - first)),
                           Block::Splat(static_cast<char>(0x80 + 26)));
}

// The parity of the letters so far, in every lane of carry as the case bit
// (0x20) that it flips, so that it is subtracted from a letter as it is.
constexpr char kCaseBit = 0x20;
KWIRLAX_PATH_CODE inline unsigned Parity(Block carry) {
  return (carry.FirstLanes() & static_cast<unsigned>(kCaseBit)) != 0 ? 1u : 0u;
}

// Mixed case of one block. carry holds the parity of the letters before the
// block, and moves on by the block's own. A lower-case letter is capitalised
// when the parity of the letters up to and including it is odd. The parity
// is kept as the case bit, so that a letter is capitalised by subtracting
// its lane. Example, a block starting "ab 1c" after an odd number of letters
// (carry 0x20), the lanes as the case bit (1 for 0x20):
//   letter bits  1 1 0 0 1 ...
//   running xor  1 0 0 0 1 ...  (each lane: parity of the lanes up to it)
//   ^ carry      0 1 1 1 0 ...  -> b is capitalised: "aB 1c"
// and the new carry is the old one xor the block's last running lane.
// The running xor is by doubling shifts: after ShiftUp by 1, 2, 4 and 8,
// each lane holds the xor of the lanes up to it in its 16-byte half. A block
// of two halves then takes the low half's total (lane 15) into the high
// half:
//   letter bits    lanes 0-15: 1 1 0 ... 1 (odd total)  lanes 16-31: 1 0 ...
//   xor in halves              1 0 0 ... 1                           1 1 ...
//   ^ low total                unchanged                             0 0 ...
// so lane 16 holds the parity of lanes 0-16, as if shifted across.
// letter holds 0xFF in the lanes of the block's letters; lower the case bit
// in those of its lower-case letters (0xFF or the letter itself), and none
// elsewhere.
KWIRLAX_PATH_CODE inline Block MixedCaseOfLetters(Block block, Block letter, Block lower,
                                                  Block& carry) {
  Block running = letter & Block::Splat(kCaseBit);
  running = running ^ running.ShiftUp<1>();
  running = running ^ running.ShiftUp<2>();
  running = running ^ running.ShiftUp<4>();
  running = running ^ running.ShiftUp<8>();
  running = running ^ running.LastLaneOfHalfBefore();
  // The parity up to each lane, the case bit in the bytes to capitalise
  // and 0 elsewhere, and on to the next block (carry is the same in every
  // lane).
  const Block parity = running ^ carry;
  carry = parity.SpreadLastLane();
  return block - (parity & lower);
}

KWIRLAX_PATH_CODE inline Block MixedCaseBlock(Block block, Block& carry) {
  return MixedCaseOfLetters(block, InRange26(block | Block::Splat(kCaseBit), 'a'),
                            InRange26(block, 'a'), carry);
}

}  // namespace

namespace {

// A byte of 0x80 or more, or one that is also not plain, 0xFF for it, so
// that the top bit of each lane tells either. The other byte is CR, whose
// LF after it in UTF-8 is one cluster with it, or 0x80, which adds none: one
// copy of the length pass serves both, for the DLL's room.
KWIRLAX_PATH_CODE inline Block NotPlainBlock(Block v, Block alsoNotPlain) {
  return v | (v == alsoNotPlain);
}

// Aligned blocks never cross a page, so reading the whole block that holds
// the NUL touches no page without text bytes; the bytes after the NUL are
// ignored. That read is beyond the object, so it is not instrumented. Given
// high, it gathers there the lanes of the text's bytes before the NUL (or
// the bound's block) that are not plain (NotPlainBlock): the blocks wholly
// before it, and the bytes of the first and last blocks that are the text's.
template <bool seeHigh>
__attribute__((no_sanitize("address"))) KWIRLAX_PATH_CODE inline std::size_t TextLengthOf(
    const char* text, std::size_t bound, Block::Mask* high, Block alsoNotPlain = Block::Zero()) {
  const std::size_t skew = reinterpret_cast<std::uintptr_t>(text) & (Block::kSize - 1);
  // The first block, with the bits of the bytes before the text shifted out.
  const Block first = Block::LoadAlignedPastEnd(text - skew);
  const Block::Mask nul = first.NulBits() >> skew;
  if (nul != 0) {
    const std::size_t length = LowestSetBit(nul);
    if (seeHigh)
      *high =
          (NotPlainBlock(first, alsoNotPlain).Bits() >> skew) & ((Block::Mask{1} << length) - 1);
    return length < bound ? length : bound;
  }
  Block seen = Block::Zero();
  if (seeHigh) *high = NotPlainBlock(first, alsoNotPlain).Bits() >> skew;
  // A text not plain in its first block is not, whatever follows: the rest
  // is its length alone.
  if (seeHigh && *high != 0) return TextLength(text, bound);
  std::size_t length = Block::kSize - skew;
  // Single blocks up to a wide step's boundary, then wide steps.
  while (length < bound) {
    const char* p = text + length;
    Block any;
    Block all;  // the step's bytes or'ed, for high
    const bool wide = (reinterpret_cast<std::uintptr_t>(p) & (kWideStep - 1)) == 0;
    if (wide) {
      const Block a = Block::LoadAlignedPastEnd(p);
      const Block b = Block::LoadAlignedPastEnd(p + Block::kSize);
      const Block c = Block::LoadAlignedPastEnd(p + 2 * Block::kSize);
      const Block d = Block::LoadAlignedPastEnd(p + 3 * Block::kSize);
      any = Block::Min(Block::Min(a, b), Block::Min(c, d));
      if (seeHigh)
        all = (NotPlainBlock(a, alsoNotPlain) | NotPlainBlock(b, alsoNotPlain)) |
              (NotPlainBlock(c, alsoNotPlain) | NotPlainBlock(d, alsoNotPlain));
    } else {
      any = Block::LoadAlignedPastEnd(p);
      if (seeHigh) all = NotPlainBlock(any, alsoNotPlain);
    }
    if (any.NulBits() != 0) {
      // Find the NUL block by block: it is in one of at most four.
      for (;; length += Block::kSize) {
        const Block v = Block::LoadAlignedPastEnd(text + length);
        const Block::Mask found = v.NulBits();
        if (found != 0) {
          if (seeHigh)
            *high |= seen.Bits() | (NotPlainBlock(v, alsoNotPlain).Bits() & (found ^ (found - 1)));
          length += LowestSetBit(found);
          return length < bound ? length : bound;
        }
        if (seeHigh) seen = seen | NotPlainBlock(v, alsoNotPlain);
      }
    }
    // Only a step before the NUL's is the text's throughout.
    if (seeHigh) seen = seen | all;
    length += wide ? kWideStep : Block::kSize;
  }
  if (seeHigh) *high |= seen.Bits();
  return bound;
}

}  // namespace

// Out of line: TextLengthOfAscii calls it too.
KWIRLAX_PATH_KERNEL __attribute__((noinline)) std::size_t TextLength(const char* text,
                                                                     std::size_t bound) {
  return TextLengthOf<false>(text, bound, nullptr);
}

KWIRLAX_PATH_KERNEL std::size_t TextLengthOfAscii(const char* text, std::size_t bound, bool& ascii,
                                                  bool seeCr) {
  Block::Mask high = 0;
  const std::size_t length =
      TextLengthOf<true>(text, bound, &high, Block::Splat(seeCr ? '\r' : '\x80'));
  ascii = high == 0;
  return length;
}

KWIRLAX_PATH_KERNEL void MixedCase(std::string_view text, std::size_t n, char* out) {
  Block carry = Block::Zero();
  std::size_t i = 0;
  for (; i + Block::kSize <= n; i += Block::kSize) {
    MixedCaseBlock(Block::Load(text.data() + i), carry).Store(out + i);
  }
  scalar::MixedCaseFrom(text, i, n, out, Parity(carry));
}

// Mixed case of a NUL-terminated text in one pass: blocks, each checked for
// the NUL before it is written; the block with the NUL, or one that would
// pass the bound, is finished byte by byte.
KWIRLAX_PATH_KERNEL std::size_t MixedCaseOfTerminated(const char* text, std::size_t bound,
                                                      char* out) {
  Block carry = Block::Zero();
  std::size_t i = 0;
  for (; i + Block::kSize <= bound && CanReadBlock(text + i); i += Block::kSize) {
    const Block v = Block::LoadPastEnd(text + i);
    if (v.NulBits() != 0) break;
    MixedCaseBlock(v, carry).Store(out + i);
  }
  unsigned parity = Parity(carry);
  return scalar::MixedCaseOfTerminatedFrom(text, i, bound, out, parity);
}
