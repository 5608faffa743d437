// Mixed case and backwards in a double-byte code page a block at a time,
// written once for every block width, over the second bytes of pairs that
// generic/pair_bits.h finds.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h, and
//   scalar/pairs.h and transform/characters.h;
// - named its block type Block;
// - defined KWIRLAX_PATH_CODE and KWIRLAX_PATH_KERNEL for its instruction
//   set;
// - included generic/terminated_text.h (the mixed case of a block) and
//   generic/pair_bits.h, and defined ReverseBlock(Block v): the block's
//   bytes in reverse order.
// The block's operations that it takes: Load, Store, Zero, Bits, FromBits,
// AndNot, Select, those of generic/pair_bits.h, and the byte-wise ^ and &.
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
static_assert(MaskHoldsEveryLane<Block>(),
              "transform/generic/pairs.h: the block's Mask has a bit for each lane");
static_assert(sizeof(ReverseBlock(Block::Load(nullptr))) == sizeof(Block),
              "transform/generic/pairs.h: the path defines ReverseBlock(Block) first");

// A block with no byte above ASCII, and no second byte at lane 0, is mixed
// case as in any code page; one with no letter of its own is kept as it is.
// A cut text keeps its last byte for the tail, which keeps whole
// characters; on a wide block, the bytes before it past the whole blocks
// are one more block that ends there, over lanes already written (the
// narrowest leaves them to the byte loop, for the DLL's room).
KWIRLAX_PATH_KERNEL std::size_t MixedCaseOfPairs(const CodePage& page, std::string_view text,
                                                 char* out, std::size_t limit) {
  if (page.leadRanges.count == 0) return scalar::MixedCaseOfPairs(page, text, out, limit);
  const std::size_t n = text.size() < limit ? text.size() : limit;
  const std::size_t blocksEnd = n < text.size() && n > 0 ? n - 1 : n;
  const LeadLanes<Block> leads(page.leadRanges);
  Block carry = Block::Zero();
  unsigned trail = 0;
  Block::Mask trails = 0;  // the last block's second bytes
  std::size_t i = 0;
  for (; i + Block::kSize <= blocksEnd; i += Block::kSize) {
    const Block v = Block::Load(text.data() + i);
    // The letters of the block, and then of its own characters.
    Block letter = InRange26(v | Block::Splat(kCaseBit), 'a');
    trails = 0;
    if ((v.Bits() | trail) != 0) {
      trails = TrailBits<Block::kSize>(leads.Of(v), trail);
      // Only a block with letters among its second bytes needs their lanes.
      const Block::Mask letters = letter.Bits();
      if ((letters & trails) != 0) {
        if ((letters & ~trails) == 0) {
          v.Store(out + i);  // no letter of its own, as in most blocks of a script
          continue;
        }
        letter = Block::AndNot(Block::FromBits(trails), letter);
      } else if (letters == 0) {
        v.Store(out + i);  // no letter at all, as in a script of no ASCII second bytes
        continue;
      }
    }
    // A letter is lower case where its case bit is set.
    MixedCaseOfLetters(v, letter, letter & v, carry).Store(out + i);
  }
  if (Block::kSize > kNarrowestBlock && i != 0 && i < blocksEnd) {
    // The block that ends at blocksEnd: its lanes before i are written, and
    // are kept as no letters; its lane 0 is a second byte as that lane of
    // the block before was.
    const std::size_t start = blocksEnd - Block::kSize;
    const Block::Mask written = (Block::Mask{1} << (i - start)) - 1;
    trail = trails >> (start + Block::kSize - i) & 1;
    const Block v = Block::Load(text.data() + start);
    trails = TrailBits<Block::kSize>(leads.Of(v), trail);
    const Block letter = Block::AndNot(Block::FromBits(trails | written),
                                       InRange26(v | Block::Splat(kCaseBit), 'a'));
    Block::Select(Block::FromBits(written), MixedCaseOfLetters(v, letter, letter & v, carry),
                  Block::Load(out + start))
        .Store(out + start);
    i = blocksEnd;
  }
  return scalar::MixedCaseOfPairsFrom(page, text, {i, trail != 0}, limit, out, Parity(carry));
}

// A block of backwards, at p: reversed whole, and each pair of it put back
// in order first, each of its lanes taking its partner's byte:
//   bytes  a L t b    (L t a pair)  ->  a t L b  ->  reversed  b L t a
// A pair across the block's edge is put in order likewise: its lead byte's
// lane takes from the bytes after the block, and its second byte's lane, in
// the next block, from the bytes before it. trails: the block's second
// bytes; trail moves on as for TrailBits.
KWIRLAX_PATH_CODE inline Block ReversedPairs(const LeadLanes<Block>& leads, const char* p, Block v,
                                             Block::Mask& trails, unsigned& trail) {
  const Block leadRange = leads.Lanes(v);
  trails = TrailBits<Block::kSize>(leadRange.Bits(), trail);
  // A pair's first byte is a lead-range byte that is no second byte (the
  // last lane's second byte is lane 0 of the block after): the lanes of
  // lead-range bytes take the byte after them, and then the second bytes,
  // over those, the byte before.
  const Block seconds = Block::FromBits(trails);
  return ReverseBlock(
      Block::Select(seconds, Block::Select(leadRange, v, Block::Load(p + 1)), Block::Load(p - 1)));
}

// Backwards from the first character that lands within the limit, found as
// scalar::BackwardsOfPairsStart finds it, back over whole blocks of lead
// bytes first (all of a Chinese text may be).
KWIRLAX_PATH_KERNEL std::size_t BackwardsOfPairs(const CodePage& page, std::string_view text,
                                                 char* out, std::size_t limit) {
  const std::size_t size = text.size();
  if (page.leadRanges.count == 0) {
    const std::size_t start = scalar::BackwardsOfPairsStart(page, text, limit);
    scalar::BackwardsOfPairsFrom(page, text, start, out);
    return size - start;
  }
  const LeadLanes<Block> leads(page.leadRanges);
  const std::size_t first = size > limit ? size - limit : 0;
  std::size_t back = first;
  while (back >= Block::kSize &&
         leads.Of(Block::Load(text.data() + back - Block::kSize)) == kEveryLane<Block>) {
    back -= Block::kSize;
  }
  std::size_t i = scalar::BackwardsOfPairsStartAfter(
      text, first, pairs::Resync(page, BytesOf(text.data()), back));
  const std::size_t written = size - i;
  // The first character at the text's start alone, so that each block can
  // read the byte before it.
  if (i == 0 && size > Block::kSize) {
    i = pairs::Next(page, BytesOf(text.data()), 0, size);
    out[size - i] = text[0];
    out[size - 1] = text[i - 1];
  }
  unsigned trail = 0;
  Block::Mask trails = 0;
  const char* const from = text.data() + i;
  const char* p = from;
  char* to = out + size - i;
  // Each block reads the byte before it and the byte after it.
  const char* const stop = text.data() + (size > Block::kSize ? size - Block::kSize : 0);
  for (; p < stop; p += Block::kSize) {
    const Block v = Block::Load(p);
    to -= Block::kSize;
    if ((v.Bits() | trail) == 0) {
      ReverseBlock(v).Store(to);
      trails = 0;
      continue;
    }
    ReversedPairs(leads, p, v, trails, trail).Store(to);
  }
  // A wide block leaves up to a block byte by byte: the rest as one block
  // that ends a byte before the text, over bytes already written (the same
  // again), from whether the last block had a second byte where it starts;
  // then the last byte, which is a second byte or a character of its own.
  // The narrowest leaves the rest to the byte loop, for the DLL's room.
  if (Block::kSize > kNarrowestBlock && p != from) {
    const char* const last = text.data() + size - Block::kSize - 1;
    trail = trails >> (last - (p - Block::kSize)) & 1;
    ReversedPairs(leads, last, Block::Load(last), trails, trail).Store(out + 1);
    out[0] = text[size - 1 - trail];
    return written;
  }
  i = static_cast<std::size_t>(p - text.data());
  if (trail != 0) {
    // The second byte of a pair that the last block opened.
    out[size - i - 1] = text[i - 1];
    ++i;
  }
  scalar::BackwardsOfPairsFrom(page, text, i, out);
  return written;
}
