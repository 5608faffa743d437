// Which lanes of a block are the second bytes of pairs in a double-byte
// code page, written once for every block width: the trail bits, the lead
// bytes' lanes and the letters.
//
// Included inside a path's namespace, after the path has
// - included its block header, which brings transform/block_contract.h;
// - defined KWIRLAX_PATH_CODE for its instruction set.
// The block type is a parameter (AVX2's leet takes either width); its
// operations that it takes: Splat, Bits, SignedLess and the
// byte-wise |, &, +.
#ifndef KWIRLAX_BLOCK_CONTRACT
#error "generic/pair_bits.h needs transform/block_contract.h, included before the namespace"
#endif
#ifndef KWIRLAX_PATH_CODE
#error "generic/pair_bits.h needs KWIRLAX_PATH_CODE, the path's target"
#endif
#include "transform/block_contract.h"

namespace {

// The bits of a block's second bytes (lane 0 in bit 0), from the bits of
// its bytes in the code page's lead ranges. A second byte follows a lead
// byte that is no second byte itself; in a run of lead-range bytes, which
// begins a character, every other byte from its second on is one, and so is
// the byte after the run when the run is odd. carry says whether lane 0 is
// a second byte (of a pair opened at the block before's last lane), and
// moves on to the next block.
// The sums take lane k's lead bit at bit k + 1 and the carry at bit 0, as a
// lead byte there that starts a run: lane 0 is then its second byte. The
// runs are told apart by where they start: one that starts at an odd bit
// has its second bytes at even bits, and one that starts at an even bit at
// odd ones. Adding a run's start bit to the run clears it and sets the bit
// after it, so that adding the odd starts to the lead bits keeps only the
// runs that start at even bits. Lane k, bit k of the sums, is a second
// byte where the lead bit there is set and, at an odd bit, its run survived
// the add or, at an even bit, the add cleared it.
// Example, 16 lanes (L a lead-range byte), carry 1:
//   lanes, bits      0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 | 16: next block's 0
//   bytes            L L L L a b L L c L L  L  L  L  L  L
//   leads (lane - 1) 1 1 1 1 1 0 0 1 1 0 1  1  1  1  1  1  | 1  (the carry at 0)
//   odd starts       0 0 0 0 0 0 0 1 0 0 0  0  0  0  0  0  | 0
//   leads + odd      1 1 1 1 1 0 0 0 0 1 1  1  1  1  1  1  | 1  (run at 7-8 gone)
//   ^ odd bits       1 0 1 0 1 1 0 1 0 0 1  0  1  0  1  0  | 1
//   & leads          1 0 1 0 1 0 0 1 0 0 1  0  1  0  1  0  | 1
// so the second bytes are lanes 0, 2, 4 (after the odd run 1-3), 7, 10, 12
// and 14, and lane 15 opens a pair whose second byte is the next block's
// lane 0. The sums are 32 bits for either width: for 32 lanes the last
// lane's lead bit falls out at bit 32, and the next carry is that bit where
// the add carries nothing out (which would have cleared it there).
template <std::size_t kLanes>
KWIRLAX_PATH_CODE inline MaskFor<kLanes> TrailBits(MaskFor<kLanes> leads, unsigned& carry) {
  static_assert(kLanes == 16 || kLanes == 32, "the sums hold the carry and the block's lanes");
  constexpr std::uint32_t kOddBits = 0xAAAAAAAAu;
  const std::uint32_t lead = static_cast<std::uint32_t>(leads) << 1 | carry;
  const std::uint32_t oddStarts = lead & ~(lead << 1) & kOddBits;
  std::uint32_t sums = 0;
  const bool carriedOut = __builtin_add_overflow(lead, oddStarts, &sums);
  const std::uint32_t trails = lead & (kOddBits ^ sums);
  if constexpr (kLanes == 32) {
    carry = static_cast<unsigned>(leads >> 31) & (carriedOut ? 0u : 1u);
    return trails;
  } else {
    carry = trails >> kLanes & 1;
    return trails & 0xFFFFu;
  }
}

// The mask of a block's every lane.
template <typename B>
inline constexpr typename B::Mask kEveryLane = static_cast<typename B::Mask>(
    ~typename B::Mask{0} >> (sizeof(typename B::Mask) * 8 - B::kSize));

// The lanes of a block in the code page's lead ranges: one signed compare a
// range after an add that moves it to the bottom of the signed bytes, as
// InRange26. A range of 128 bytes moves to -128 to -1, below 0.
template <typename B>
struct LeadLanes {
  static_assert(MaskHoldsEveryLane<B>(), "the block's Mask has a bit for each lane");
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
  // 0xFF in the lanes in a lead range.
  KWIRLAX_PATH_CODE B Lanes(B v) const {
    return B::SignedLess(v + shift[0], bound[0]) | B::SignedLess(v + shift[1], bound[1]);
  }
  KWIRLAX_PATH_CODE typename B::Mask Of(B v) const { return Lanes(v).Bits(); }
};

// The ASCII letters of a block, a bit a lane, told as InRange26 tells them.
template <typename B>
KWIRLAX_PATH_CODE inline typename B::Mask LetterBits(B v) {
  return B::SignedLess((v | B::Splat(0x20)) + B::Splat(static_cast<char>(0x80 - 'a')),
                       B::Splat(static_cast<char>(0x80 + 26)))
      .Bits();
}

}  // namespace
