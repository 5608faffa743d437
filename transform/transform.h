// The three text effects, as pure functions from bytes to bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kwirlax {

// Mixed case capitalises every other letter across the whole text; non-letters
// are kept and do not advance the alternation.
// Leet replaces letters by look-alike characters; an "f" becomes "ph" only at
// the start of the text or after a space. Produced bytes are never looked up again.
// Backwards gives the text's bytes in reverse order.
//
// The effects are written straight into a buffer of capacity bytes (at least
// 1): at most capacity - 1 bytes of the result and a NUL, exactly the start of
// the whole result, and nothing past the NUL. Each returns the bytes before
// the NUL. The work is bounded by the capacity, not by the text.
std::size_t WriteMixedCase(std::string_view text, char* out, std::size_t capacity);
// Mixed case of a NUL-terminated text, read up to its NUL or capacity - 1
// bytes in one pass.
std::size_t WriteMixedCaseOfTerminated(const char* text, char* out, std::size_t capacity);
std::size_t WriteLeet(std::string_view text, char* out, std::size_t capacity);
// The last capacity - 1 bytes of the text, reversed.
std::size_t WriteBackwards(std::string_view text, char* out, std::size_t capacity);

// The length of a NUL-terminated text, or bound when it is longer. It may read
// past the NUL, but reads no page that holds none of the text's bytes.
std::size_t TextLength(const char* text, std::size_t bound = SIZE_MAX);

// Whether the leet text begins with "/": a text that begins with "/", m or M.
bool LeetBeginsWithSlash(std::string_view text);

}  // namespace kwirlax
