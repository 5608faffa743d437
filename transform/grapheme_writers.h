// The writers of UTF-8 (code page 65001) that go by extended grapheme
// clusters (transform/grapheme.h): backwards reverses clusters, and leet's
// cut keeps whole clusters of what it writes. The code pages' writers hand
// them UTF-8 text that is not plain ASCII throughout, or holds a CR LF.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/characters.h"
#include "transform/kernel_set.h"

namespace kwirlax::detail {

// Whether text[0, size) holds a CR followed by an LF, one cluster that the
// byte kernels would split or reverse.
bool HoldsCrLf(const char* text, std::size_t size);

// Backwards by clusters into out[0, limit), each keeping its bytes in order:
// the longest run of whole clusters from the text's end that fits. Returns
// the bytes written. The path's blocks take what they can from the text's
// end, the walk the rest.
std::size_t BackwardsOfGraphemes(const KernelSet& kernels, std::string_view text, char* out,
                                 std::size_t limit);

// Leet in UTF-8 into out[0, limit), cut to the longest run of whole clusters
// of the leet text that fits, and nothing past them. text is the whole text,
// or its start when the rest of it cannot be written anyway: it is read at
// most four bytes past the limit. Returns the bytes written.
std::size_t LeetOfGraphemes(const KernelSet& kernels, const CodePage& page, std::string_view text,
                            char* out, std::size_t limit);

}  // namespace kwirlax::detail
