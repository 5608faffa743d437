// The byte-by-byte kernels: the scalar path, for any processor, and the
// tails with which the vector kernels finish a text from where their blocks
// stop. They call nothing back.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/kernel_set.h"

namespace kwirlax::detail::scalar {

// The scalar path's kernels, as KernelSet holds them.
TextLengthKernel TextLength;
MixedCaseKernel MixedCase;
MixedCaseOfTerminatedKernel MixedCaseOfTerminated;
LeetKernel Leet;
LeetFitKernel LeetFit;
BackwardsKernel Backwards;
AsciiPrefixKernel AsciiPrefix;
TextLengthOfAsciiKernel TextLengthOfAscii;
// Takes no block: the paths without byte shuffles leave backwards in a code
// page of marks to the writers' loop.
MarksBackwardsKernel NoMarksBlocks;
// The same for UTF-8's backwards.
Utf8BackwardsKernel NoUtf8Blocks;

// Mixed case of text[from, n) into out[from, n); parity is that of the
// letters in text[0, from). Returns the parity at n.
unsigned MixedCaseFrom(std::string_view text, std::size_t from, std::size_t n, char* out,
                       unsigned parity);
// The same on a NUL-terminated text from from, up to its NUL or bound;
// parity moves on. Returns where it stopped.
std::size_t MixedCaseOfTerminatedFrom(const char* text, std::size_t from, std::size_t bound,
                                      char* out, unsigned& parity);
// Leet of text[from, ...) into out[pos, limit), stopping when either ends,
// u in the given form. Returns the new position in out.
std::size_t LeetFrom(std::string_view text, std::size_t from, char* out, std::size_t pos,
                     std::size_t limit, leet::UForm form);
// The leet fit of text[from, ...) after the size bytes of text[0, from)'s
// leet, as LeetFit; size moves on. Returns where it stopped.
std::size_t LeetFitFrom(std::string_view text, std::size_t from, std::size_t limit,
                        leet::UForm form, std::size_t& size);
// out[j] = text[size - 1 - j] for j in [from, n).
void BackwardsFrom(std::string_view text, std::size_t from, std::size_t n, char* out);

}  // namespace kwirlax::detail::scalar
