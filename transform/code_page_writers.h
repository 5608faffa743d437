// The writers in a code page whose characters are not all single bytes of
// their own, or that has marks, one for each form that needs its own: the
// writers of transform.h pick the form once and hand these the kernels of
// the path they chose. Each writes at most limit bytes (capacity - 1),
// without the NUL, and returns the bytes written.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/characters.h"
#include "transform/kernel_set.h"

namespace kwirlax::detail {

// Mixed case in pairs: a pair is copied as it is, and only a single byte can
// be a letter.
std::size_t MixedCaseOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit);

// Leet in pairs (kForm DoubleByte) or UTF-8: the byte kernels on the plain
// ASCII start, then character by character. text is the whole text, or its
// start when the rest of it cannot be written anyway: the writer reads at
// most the rest of a character past the limit.
template <CharacterForm kForm>
std::size_t LeetByCharacters(const KernelSet& kernels, const CodePage& page, std::string_view text,
                             char* out, std::size_t limit);

// Backwards in pairs: the characters walked forwards, each written where it
// lands in the reversed text.
std::size_t BackwardsOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit);

// Backwards in a code page of marks (kForm SingleByteWithMarks) or UTF-8:
// by what ClusterStart keeps together, each cut as Cut cuts.
template <CharacterForm kForm>
std::size_t BackwardsOfClusters(const CodePage& page, std::string_view text, char* out,
                                std::size_t limit);

}  // namespace kwirlax::detail
