// The writers of a double-byte code page a block at a time, written once for
// every block width: which lanes are the second bytes of pairs, and mixed
// case and backwards over them.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h, and
//   scalar/pairs.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - included generic/terminated_text.h (the mixed case of a block) and
//   defined ReverseBlock(Block v): the block's bytes in reverse order.
// The block's operations that it takes: Load, Store, Splat, Zero, Bits,
// FromBits, SignedLess, ByteBefore and the byte-wise |, &, ^, +.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/pairs.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/pairs.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#ifndef KWIRLAX_PATH_KERNEL
#error "generic/pairs.h needs KWIRLAX_PATH_KERNEL, the attributes of a kernel"
#endif
#include "transform/block_contract.h"

static_assert(sizeof(Block) == Block::kSize && Block::kSize >= kNarrowestBlock &&
                  Block::kSize <= kWidestBlock,
              "transform/generic/pairs.h: the path names its block type Block, one "
              "of the widths of transform/block_contract.h");
static_assert(sizeof(ReverseBlock(Block::Load(nullptr))) == sizeof(Block),
              "transform/generic/pairs.h: the path defines ReverseBlock(Block) first");

namespace {

// The bits of a block's second bytes (lane 0 in bit 0), from the bits of
// its bytes in the code page's lead ranges. A second byte follows a lead
// byte that is no second byte itself; in a run of lead-range bytes, which
// begins a character, every other byte from its second on is one, and so is
// the byte after the run when the run is odd. carry says whether lane 0 is
// a second byte (of a pair opened at the block before's last lane), and
// moves on to the next block.
// The runs are told apart by where they start: one that starts at an odd
// lane has its second bytes at even lanes, and one that starts at an even
// lane at odd ones. Adding a run's start bit to the run clears it and sets
// the bit after it, so that adding the odd starts to the lead bits keeps
// only the runs that start at even lanes. The carry then only turns the run
// at lane 0 (or lane 0 alone) and the lane after it, leads ^ (leads + 1):
// one xor after the rest, which does not wait for the block before.
// Example, 16 lanes (L a lead-range byte), carry 1:
//   lanes          0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | next block's 0
//   bytes          L L L L a b L L c L L  L  L  L  L  L
//   leads          1 1 1 1 0 0 1 1 0 1 1  1  1  1  1  1
//   follows        0 1 1 1 1 0 0 1 1 0 1  1  1  1  1  1  | 1  (after a lead)
//   odd starts     0 0 0 0 0 0 0 0 0 1 0  0  0  0  0  0
//   leads + odd    1 1 1 1 0 0 1 1 0 0 0  0  0  0  0  0  | 1  (run 9-15 gone)
//   shifted up     0 1 1 1 1 0 0 1 1 0 0  0  0  0  0  0  | 0
//   ^ even lanes   1 1 0 1 0 0 1 1 0 0 1  0  1  0  1  0  | 1
//   & follows      0 1 0 1 0 0 0 1 0 0 1  0  1  0  1  0  | 1  (with no carry)
//   ^ the carry's  1 1 1 1 1 0 0 0 0 0 0  0  0  0  0  0
//                  1 0 1 0 1 0 0 1 0 0 1  0  1  0  1  0  | 1
// so the second bytes are lanes 0, 2, 4 (after the odd run 1-3), 7, 10, 12
// and 14, and lane 15 opens a pair whose second byte is the next block's
// lane 0. The sums are 64 bits wide, so that the lane past the block comes
// out as the carry.
template <std::size_t kLanes>
KWIRLAX_PATH_CODE inline unsigned TrailBits(unsigned leads, unsigned& carry) {
  constexpr std::uint64_t kEvenLanes = 0x5555555555555555u;
  const std::uint64_t lead = leads;
  const std::uint64_t oddStarts = lead & ~(lead << 1) & ~kEvenLanes;
  const std::uint64_t uncarried = lead << 1 & (kEvenLanes ^ (lead + oddStarts) << 1);
  const std::uint64_t trails = uncarried ^ ((lead ^ (lead + 1)) & (0 - std::uint64_t{carry}));
  carry = static_cast<unsigned>(trails >> kLanes) & 1;
  return static_cast<unsigned>(trails & ((std::uint64_t{1} << kLanes) - 1));
}

// The lanes of a block in the code page's lead ranges: one signed compare a
// range after an add that moves it to the bottom of the signed bytes, as
// InRange26. A range of 128 bytes moves to -128 to -1, below 0.
template <typename B>
struct LeadLanes {
  B shift[LeadRanges::kMost];
  B bound[LeadRanges::kMost];

  KWIRLAX_PATH_CODE explicit LeadLanes(const LeadRanges& ranges) {
    for (std::size_t r = 0; r < LeadRanges::kMost; ++r) {
      // A code page of one range compares it twice.
      const std::size_t k = r < ranges.count ? r : 0;
      shift[r] = B::Splat(static_cast<char>(0x80 - ranges.first[k]));
      bound[r] = B::Splat(static_cast<char>(0x80 + ranges.last[k] - ranges.first[k] + 1));
    }
  }
  KWIRLAX_PATH_CODE unsigned Of(B v) const {
    return (B::SignedLess(v + shift[0], bound[0]) | B::SignedLess(v + shift[1], bound[1])).Bits();
  }
};

// The ASCII letters of a block, a bit a lane, told as InRange26 tells them.
template <typename B>
KWIRLAX_PATH_CODE inline unsigned LetterBits(B v) {
  return B::SignedLess((v | B::Splat(0x20)) + B::Splat(static_cast<char>(0x80 - 'a')),
                       B::Splat(static_cast<char>(0x80 + 26)))
      .Bits();
}

// The block as letters and spaces are told: the second bytes' top bits set.
template <typename B>
KWIRLAX_PATH_CODE inline B Classified(B v, unsigned trails) {
  return v | (B::FromBits(trails) & B::Splat(static_cast<char>(0x80)));
}

}  // namespace

// A block with no byte above ASCII, and no second byte at lane 0, is mixed
// case as in any code page; one with no letter of its own is kept as it is.
// A cut text keeps its last byte for the tail,
// which keeps whole characters.
KWIRLAX_PATH_KERNEL std::size_t MixedCaseOfPairs(const CodePage& page, std::string_view text,
                                                 char* out, std::size_t limit) {
  if (page.leadRanges.count == 0) return scalar::MixedCaseOfPairs(page, text, out, limit);
  const std::size_t n = text.size() < limit ? text.size() : limit;
  const std::size_t blocksEnd = n < text.size() && n > 0 ? n - 1 : n;
  const LeadLanes<Block> leads(page.leadRanges);
  Block carry = Block::Zero();
  unsigned trail = 0;
  std::size_t i = 0;
  for (; i + Block::kSize <= blocksEnd; i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    if ((v.Bits() | trail) == 0) {
      MixedCaseBlock(v, carry).Store(out + i);
      continue;
    }
    const unsigned trails = TrailBits<Block::kSize>(leads.Of(v), trail);
    if ((LetterBits(v) & ~trails) == 0) {
      v.Store(out + i);  // no letter of its own, as in most blocks of a script
      continue;
    }
    MixedCaseOfClassified(v, Classified(v, trails), carry).Store(out + i);
  }
  return scalar::MixedCaseOfPairsFrom(page, text, {i, trail != 0}, limit, out, Parity(carry));
}

// Backwards from the first character that lands within the limit: each
// block is reversed whole, and each pair of it put back in order first,
// each of its lanes taking its partner's byte:
//   bytes  a L t b    (L t a pair)  ->  a t L b  ->  reversed  b L t a
// A pair across the block's edge is put in order likewise: its lead byte's
// lane takes from the bytes after the block, and its second byte's lane, in
// the next block, from the block before.
KWIRLAX_PATH_KERNEL std::size_t BackwardsOfPairs(const CodePage& page, std::string_view text,
                                                 char* out, std::size_t limit) {
  const std::size_t size = text.size();
  std::size_t i = scalar::BackwardsOfPairsStart(page, text, limit);
  const std::size_t written = size - i;
  if (page.leadRanges.count == 0) {
    scalar::BackwardsOfPairsFrom(page, text, i, out);
    return written;
  }
  const LeadLanes<Block> leads(page.leadRanges);
  Block previous = Block::Zero();
  unsigned trail = 0;
  // Each block reads the byte after it.
  for (; i + Block::kSize < size; i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    char* const to = out + size - i - Block::kSize;
    if ((v.Bits() | trail) == 0) {
      ReverseBlock(v).Store(to);
      previous = v;
      continue;
    }
    const unsigned trails = TrailBits<Block::kSize>(leads.Of(v), trail);
    const Block second = Block::FromBits(trails);
    const Block first = Block::FromBits(trails >> 1 | trail << (Block::kSize - 1));
    const Block inOrder = v ^ ((v ^ Block::Load(text.data() + i + 1)) & first) ^
                          ((v ^ Block::ByteBefore(v, previous)) & second);
    ReverseBlock(inOrder).Store(to);
    previous = v;
  }
  if (trail != 0) {
    // The second byte of a pair that the last block opened.
    out[size - i - 1] = text[i - 1];
    ++i;
  }
  scalar::BackwardsOfPairsFrom(page, text, i, out);
  return written;
}
