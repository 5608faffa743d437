// The writers in a code page whose characters are more than single bytes,
// or that has marks, or writes u otherwise than 0xFB: the kernels where the
// text is plain ASCII, and a loop character by character elsewhere. The
// writers of transform.h hand them the kernels of the path they chose.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/code_page.h"
#include "transform/kernel_set.h"

namespace kwirlax::detail {

// As the writers of transform.h, with limit = capacity - 1 bytes before the
// NUL, which they do not write. Each returns the bytes written.
std::size_t MixedCaseInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, char* out, std::size_t limit);
std::size_t MixedCaseOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit);
// text is the whole text, or its start when the rest of it cannot be
// written anyway: the writer reads at most four bytes past the limit.
std::size_t LeetInCodePage(const KernelSet& kernels, const CodePage& page, std::string_view text,
                           char* out, std::size_t limit);
// ascii: the text is known to be plain ASCII.
std::size_t BackwardsInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, bool ascii, char* out, std::size_t limit);

}  // namespace kwirlax::detail
