// The writers of a double-byte code page, byte by byte: the scalar path's
// kernels and the model of the vector ones, and the tails with which those
// finish from where their blocks stop. A lead byte and the byte after it
// are one character, copied as it is; any other byte is a character of its
// own, and only such an ASCII byte is a letter or a space.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/code_page.h"
#include "transform/kernel_set.h"

namespace kwirlax::detail::scalar {

MixedCaseOfPairsKernel MixedCaseOfPairs;
LeetOfPairsKernel LeetOfPairs;
BackwardsOfPairsKernel BackwardsOfPairs;

// Where the walk through the pairs stands: the next byte, and whether it is
// the second byte of a pair whose lead byte is already written.
struct PairsAt {
  std::size_t i;
  bool trail;
};

// Mixed case of text from at into out[at.i, ...), cut at limit bytes in all
// whole characters; parity is that of the letters before. Returns the bytes
// written.
std::size_t MixedCaseOfPairsFrom(const CodePage& page, std::string_view text, PairsAt at,
                                 std::size_t limit, char* out, unsigned parity);
// Leet of text from at into out[pos, limit); before is the byte before at.i
// as the f rule reads it (' ' at the start, and no space where it is the
// second byte of a pair). Returns the new position in out.
std::size_t LeetOfPairsFrom(const CodePage& page, std::string_view text, PairsAt at,
                            unsigned char before, char* out, std::size_t pos, std::size_t limit);
// Backwards: the first character that lands within limit bytes of the
// reversed text, and from a character's start i every character to the
// text's end, each where it lands, out[size - its end, ...).
std::size_t BackwardsOfPairsStart(const CodePage& page, std::string_view text, std::size_t limit);
// The same from first = size - limit (or 0) and the last character start at
// or before it that resyncing finds: every byte between is a lead byte.
inline std::size_t BackwardsOfPairsStartAfter(std::string_view text, std::size_t first,
                                              std::size_t resynced) {
  const std::size_t start = first + ((first - resynced) & 1);
  return start < text.size() ? start : text.size();
}
void BackwardsOfPairsFrom(const CodePage& page, std::string_view text, std::size_t i, char* out);

}  // namespace kwirlax::detail::scalar
