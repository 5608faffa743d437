// The writers in a code page, as those of transform.h, each over the
// kernels of the path they chose: each asks the page's form once, and hands
// the byte kernels what is bytes alone (the code pages of single bytes,
// plain ASCII in any) and the writer of its form the rest. Each writes at
// most limit bytes (capacity - 1), without the NUL, and returns the bytes
// written.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/characters.h"
#include "transform/kernel_set.h"

namespace kwirlax::detail {

std::size_t MixedCaseInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, char* out, std::size_t limit);
std::size_t MixedCaseOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit);
std::size_t LeetInCodePage(const KernelSet& kernels, const CodePage& page, std::string_view text,
                           char* out, std::size_t limit);
std::size_t LeetOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                       const char* text, char* out, std::size_t limit);
std::size_t BackwardsInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, char* out, std::size_t limit);
std::size_t BackwardsOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit);

// The writers of the forms that need their own, which those above call.

// Leet in pairs: the byte kernels on the plain ASCII start, then the path's
// kernel of pairs. text is the whole text, or its start when the rest of it
// cannot be written anyway: the writer reads at most the rest of a character
// past the limit.
std::size_t LeetByCharacters(const KernelSet& kernels, const CodePage& page, std::string_view text,
                             char* out, std::size_t limit);

// Backwards in a code page of marks (kForm SingleByteWithMarks): by what
// ClusterStart keeps together, each cut as Cut cuts. UTF-8's clusters are
// found from the front (grapheme_writers.h).
template <CharacterForm kForm>
std::size_t BackwardsOfClusters(const CodePage& page, std::string_view text, char* out,
                                std::size_t limit);

}  // namespace kwirlax::detail
