// The kernels of one path, as the dispatch holds them: a table of functions
// for each path, picked once per process. Each kernel does whole blocks,
// then finishes byte by byte; none writes the NUL, nor anything past the
// bytes it returns or is asked for. Each path's header declares its kernels
// by these types, so that the signatures are written here alone.
#pragma once

#include <cstddef>
#include <string_view>

#include "transform/code_page.h"

namespace kwirlax::detail {

// The length of a NUL-terminated text, or bound when it is longer.
using TextLengthKernel = std::size_t(const char* text, std::size_t bound);
// Mixed case of text[0, n) into out[0, n).
using MixedCaseKernel = void(std::string_view text, std::size_t n, char* out);
// Mixed case of a NUL-terminated text up to its NUL or bound; returns the
// bytes written.
using MixedCaseOfTerminatedKernel = std::size_t(const char* text, std::size_t bound, char* out);
// Leet of text into out[0, limit), stopping when either ends, u in the given
// form; returns the bytes written. In UTF-8's form a "û" that does not fit
// whole ends the output before it.
using LeetKernel = std::size_t(std::string_view text, char* out, std::size_t limit,
                               leet::UForm form);
// How much of text leet writes with whole replacements within limit bytes,
// u in the given form: the text bytes whose leet fits, with size set to
// their leet's length. It writes nothing, so that a writer that must cut
// further back knows where before it writes.
using LeetFitKernel = std::size_t(std::string_view text, std::size_t limit, leet::UForm form,
                                  std::size_t& size);
// out[j] = text[size - 1 - j] for j in [0, n).
using BackwardsKernel = void(std::string_view text, std::size_t n, char* out);

// What the code pages' writers ask of a text to know where it is plain
// ASCII, whose bytes are characters of their own in every code page: there
// the byte kernels run, and elsewhere the writers go character by character.
//
// The length of the longest start of text[0, n) with no byte of 0x80 or
// more.
using AsciiPrefixKernel = std::size_t(const char* text, std::size_t n);
// The length of a NUL-terminated text, or bound when it is longer, as
// TextLength; ascii is set when no byte of it is 0x80 or more, nor with
// seeCr a CR (which an LF after it joins in UTF-8), so that every byte is a
// character of its own in every code page, and with seeCr a cluster of its
// own in UTF-8 (it may be clear for a text that is so all the same).
using TextLengthOfAsciiKernel = std::size_t(const char* text, std::size_t bound, bool& ascii,
                                            bool seeCr);
// Backwards in a single-byte code page of marks, by whole blocks from the
// text's end while each holds whole units (a character and the marks after
// it) short enough for the block: writes out[0, returned), at most limit
// bytes, and sets rest so that the backwards of text[0, rest) follows them
// (rest is the text's size when no block was taken).
using MarksBackwardsKernel = std::size_t(const CodePage& page, std::string_view text, char* out,
                                         std::size_t limit, std::size_t& rest);
// Backwards in UTF-8 of text[first, from), first and from cluster
// boundaries, by whole blocks from from back while more than a block is
// left after first, each holding whole clusters or walked: writes the
// clusters of text[rest, from) reversed into out[0, from - rest), and may
// write over out[from - rest, from - first), and returns rest (from when no
// block was taken); the backwards of text[first, rest) follows.
using Utf8BackwardsKernel = std::size_t(const char* text, std::size_t first, std::size_t from,
                                        char* out);

// The writers of a double-byte code page (page.form DoubleByte): into
// out[0, limit), keeping whole characters; each returns the bytes written
// (leet: where it ends).
// A lead byte and the byte after it are copied as they are, and only a byte
// of its own can be a letter or a space. Backwards writes the end of the
// reversed text.
using MixedCaseOfPairsKernel = std::size_t(const CodePage& page, std::string_view text, char* out,
                                           std::size_t limit);
// Leet goes on from text[from] (the text's start, or a character after a
// single byte) into out[pos, limit), and returns the new position.
using LeetOfPairsKernel = std::size_t(const CodePage& page, std::string_view text, std::size_t from,
                                      char* out, std::size_t pos, std::size_t limit);
using BackwardsOfPairsKernel = std::size_t(const CodePage& page, std::string_view text, char* out,
                                           std::size_t limit);

struct KernelSet {
  TextLengthKernel* textLength;
  MixedCaseKernel* mixedCase;
  MixedCaseOfTerminatedKernel* mixedCaseOfTerminated;
  LeetKernel* leet;
  BackwardsKernel* backwards;
  AsciiPrefixKernel* asciiPrefix;
  TextLengthOfAsciiKernel* textLengthOfAscii;
  MarksBackwardsKernel* marksBackwards;
  MixedCaseOfPairsKernel* mixedCaseOfPairs;
  LeetOfPairsKernel* leetOfPairs;
  BackwardsOfPairsKernel* backwardsOfPairs;
  LeetFitKernel* leetFit;
  Utf8BackwardsKernel* utf8Backwards;
};

}  // namespace kwirlax::detail
