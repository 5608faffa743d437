// The three text effects, written straight into a caller's buffer, on the
// path that the processor runs fastest unless another is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transform/code_page.h"
#include "transform/path.h"

namespace kwirlax {

// Mixed case capitalises every other letter across the whole text;
// non-letters are kept and do not advance the alternation.
// Leet replaces letters by look-alike characters; an "f" becomes "ph" only at
// the start of the text or after a space. Produced bytes are never looked up again.
// Backwards gives the text's bytes in reverse order.
//
// The bounded writers, into a buffer of capacity bytes (at least 1): at most
// capacity - 1 bytes of the effect's result followed by a NUL, exactly the
// start of the whole result, and nothing past the NUL. Each returns the bytes
// before the NUL. The work is bounded by the capacity, not by the text.
//
// Every function here takes the path last; a path that the processor lacks
// gives the widest one at or below it that it has, and the default gives the
// fastest. Tests and benchmarks name the path to run each one on the same input.
std::size_t WriteMixedCase(std::string_view text, char* out, std::size_t capacity,
                           TransformPath path = kWidestPath);
// Mixed case of a NUL-terminated text, in one pass: it is read up to its NUL
// or capacity - 1 bytes, whichever comes first (a block may read past the
// NUL, but never into a page that holds none of the text).
std::size_t WriteMixedCaseOfTerminated(const char* text, char* out, std::size_t capacity,
                                       TransformPath path = kWidestPath);
std::size_t WriteLeet(std::string_view text, char* out, std::size_t capacity,
                      TransformPath path = kWidestPath);
// The last capacity - 1 bytes of the text, reversed: the start of the whole
// reversed text.
std::size_t WriteBackwards(std::string_view text, char* out, std::size_t capacity,
                           TransformPath path = kWidestPath);

// The length of a NUL-terminated text, or bound when it is longer. It may read
// past the NUL, but reads no page that holds none of the text's bytes.
std::size_t TextLength(const char* text, std::size_t bound = SIZE_MAX,
                       TransformPath path = kWidestPath);
// The same, and whether its bytes are plain ASCII, all below 0x80, and with
// seeCr none a CR (whose LF after it is one character with it in UTF-8):
// exactly, when the NUL comes before bound; a text cut at bound may be said
// not to be for bytes of it past the bound.
std::size_t TextLengthOfAscii(const char* text, std::size_t bound, bool& ascii, bool seeCr,
                              TransformPath path = kWidestPath);

// The same effects in a code page: letters are the ASCII letters that are
// characters of their own, every other character is copied as it is (and
// neither turns the mixed-case alternation nor counts as a space), backwards
// reverses characters, each with the marks that follow it (in UTF-8, its
// extended grapheme clusters), and every cut keeps the longest run of whole
// characters (in UTF-8, clusters) that fits. In Windows-1252 and
// the code pages like it (bytes alone, no marks, "û" at 0xFB) each gives
// exactly the bytes of the writer above.
std::size_t WriteMixedCase(const CodePage& page, std::string_view text, char* out,
                           std::size_t capacity, TransformPath path = kWidestPath);
// Reads the text up to its NUL or capacity - 1 bytes and, past them, only
// the bytes that continue a character open there: in a double-byte code
// page the byte after them when the last of them is a lead byte; in UTF-8
// the bytes that continue a sequence begun in the last three of them, each
// read only when the ones before it do (at most 3), or when none is open,
// the character after them, whose property says whether a cluster ends
// there (its first byte, and each later one only when the ones before it
// may be one character: at most 4). No byte past the NUL is read. In the
// code pages of single bytes a block may read past the NUL, as above.
std::size_t WriteMixedCaseOfTerminated(const CodePage& page, const char* text, char* out,
                                       std::size_t capacity, TransformPath path = kWidestPath);
std::size_t WriteLeet(const CodePage& page, std::string_view text, char* out, std::size_t capacity,
                      TransformPath path = kWidestPath);
// Leet of a NUL-terminated text, read up to its NUL or capacity - 1 bytes
// (each byte gives at least one, so no more of it can be written), and past
// them as mixed case above reads.
std::size_t WriteLeetOfTerminated(const CodePage& page, const char* text, char* out,
                                  std::size_t capacity, TransformPath path = kWidestPath);
std::size_t WriteBackwards(const CodePage& page, std::string_view text, char* out,
                           std::size_t capacity, TransformPath path = kWidestPath);
// Backwards of a NUL-terminated text, which is read to its end.
std::size_t WriteBackwardsOfTerminated(const CodePage& page, const char* text, char* out,
                                       std::size_t capacity, TransformPath path = kWidestPath);

// Whether the leet text begins with "/": a text that begins with "/", m or M.
bool LeetBeginsWithSlash(std::string_view text);

}  // namespace kwirlax
