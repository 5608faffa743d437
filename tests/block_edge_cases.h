// Texts that span the transforms' blocks, each with its result written out
// here: the native kernel tests run them on every path and at every cut, the
// Wine tests through the DLL. Their sizes and offsets, and the sweeps of the
// kernel tests, follow the block contract (transform/block_contract.h), so
// that a wider block widens them all.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "transform/block_contract.h"

namespace kwirlax::expected {

using detail::kLargestBlockRoom;
using detail::kLongestTextAfterBlock;
using detail::kNarrowestBlock;
using detail::kWidestBlock;
using detail::kWidestStep;

// Every block width, the narrowest to the widest.
inline std::vector<std::size_t> BlockWidths() {
  std::vector<std::size_t> widths;
  for (std::size_t width = kNarrowestBlock; width <= kWidestBlock; width *= 2) {
    widths.push_back(width);
  }
  return widths;
}

// A length past every edge that a block and its room have: the widest
// block's room, two of the widest blocks, and the text a block needs after
// it.
inline constexpr std::size_t kPastEveryEdge =
    kLargestBlockRoom + 2 * kWidestBlock + kLongestTextAfterBlock;

struct TextCase {
  std::string text;
  std::string expected;
};

inline std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The cases built from other cases are not inline: each test file has its
// own, initialised in the order written. Inline variables are initialised in
// an order that differs between compilers (Clang, for this target, ran a
// table of cases before the texts it is made of).

// All but one byte of each period of twice the widest block letters, the
// one non-letter in the first 16: an odd count in the first block of every
// width up to the period (16, 32, 64 bytes for a widest block of 32), so
// that the parity carried across some edge flips whatever the block size.
// Two periods repeat, as the letter count of two is even.
inline constexpr std::size_t kOddLettersPeriod = 2 * kWidestBlock;
const TextCase kOddLettersPerBlock = {
    Repeat(std::string(15, 'a') + "." + std::string(kOddLettersPeriod - 16, 'a'), 2),
    "AaAaAaAaAaAaAaA." + Repeat("aA", (kOddLettersPeriod - 16) / 2) + "aAaAaAaAaAaAaAa." +
        Repeat("Aa", (kOddLettersPeriod - 16) / 2)};

// Mixed case, with odd letter counts in blocks.
const TextCase kMixedCaseAcrossBlocks[] = {
    // 13 letters in the first block, 11 in the second.
    {"the quick brown fox jumps over the lazy dog", "ThE qUiCk BrOwN fOx JuMpS oVeR tHe LaZy DoG"},
    // 13 letters before the edge again: "jumps" carries on from "fox".
    {"quick brown fox jumps", "QuIcK bRoWn FoX jUmPs"},
    {Repeat(kOddLettersPerBlock.text, 3), Repeat(kOddLettersPerBlock.expected, 3)},
    {Repeat(kOddLettersPerBlock.text, 10), Repeat(kOddLettersPerBlock.expected, 10)},
    // One letter in the first block, none in the second.
    {"x               ................yz", "X               ................yZ"},
    // Capitals at both parities, and bytes above 0x7F that do not count.
    {"HELLO hello \xE9\xE9\xE9\xE9 HELLO hello \xE9\xE9\xE9\xE9 hello HELLO",
     "HELLO hElLo \xE9\xE9\xE9\xE9 HELLO hElLo \xE9\xE9\xE9\xE9 HeLlO HELLO"},
    // The letters' neighbours in the byte order are not letters.
    {"@[`{@[`{@[`{@[`{ab@[`{@[`{@[`{@[`{ab", "@[`{@[`{@[`{@[`{Ab@[`{@[`{@[`{@[`{Ab"},
};

// The leet replacements that are longer than their letter.
inline const TextCase kGrowingLeetLetters[] = {
    {"b", "|3"},     {"B", "|3"},     {"d", "|)"},   {"D", "|)"},   {"k", "|<"},   {"K", "|<"},
    {"m", "/\\/\\"}, {"M", "/\\/\\"}, {"n", "|\\|"}, {"N", "|\\|"}, {"w", "\\X/"}, {"W", "\\X/"},
};

// Fillers that leet keeps: x has no row and '.' is no letter, so that the
// vector paths take their blocks with and without letters.
inline constexpr char kLeetFillers[] = {'x', '.'};
// Every offset of the widest block and half the next.
inline constexpr std::size_t kLeetOffsets = kWidestBlock + kWidestBlock / 2;
// Filler enough after the letters for a widest block's room.
inline constexpr std::size_t kLeetTail = kLargestBlockRoom;

// Two of a growing letter side by side at an offset, so that one of them
// ends a block when the other begins the next, and a tail long enough for
// the vector paths to take the blocks after it.
inline TextCase GrowingLeetLetterAt(const TextCase& letter, std::size_t offset, char filler) {
  const std::string head(offset, filler);
  const std::string tail(kLeetTail, filler);
  return {head + letter.text + letter.text + tail, head + letter.expected + letter.expected + tail};
}

// One less than the narrowest block.
const std::string kX15(kNarrowestBlock - 1, 'x');
const std::string kXTail(kLeetTail, 'x');
// Spaces ending each narrowest block up to twice the widest, where an f
// begins a block of every width.
const std::string kX15Spaces = Repeat(kX15 + " ", 2 * kWidestBlock / kNarrowestBlock);

// An f becomes "ph" after a space, also when the space ends the block before.
const TextCase kLeetFAfterSpaceAcrossBlocks[] = {
    // The space ends the first block, the f begins the second.
    {kX15 + " f" + kXTail, kX15 + " ph" + kXTail},
    {kX15 + " F" + kXTail, kX15 + " ph" + kXTail},
    {kX15Spaces + "f" + kXTail, kX15Spaces + "ph" + kXTail},
    // An f after anything else, at the same place.
    {kX15 + "xf" + kXTail, kX15 + "xf" + kXTail},
    {kX15 + "\tF" + kXTail, kX15 + "\tF" + kXTail},
    // The start of the text counts as a space; an f after a grown m does not.
    {"f" + kX15 + kXTail, "ph" + kX15 + kXTail},
    {"mf mf" + kX15 + kXTail, "/\\/\\f /\\/\\f" + kX15 + kXTail},
    {kX15 + "m" + "f " + kXTail + "f", kX15 + "/\\/\\f " + kXTail + "f"},
    {"fluff off fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa",
     "ph1\xFB"
     "ff 0ff ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4"},
};

// An f after a space or after another byte at any offset of a text past
// every edge: each block edge of every path, and where a path hands a short
// rest to a narrower one (with room to spare or with the room running out),
// falls between the two.
inline constexpr std::size_t kFTextSize = kPastEveryEdge;
inline constexpr std::size_t kFOffsets = kFTextSize - 2;
inline TextCase FAt(std::size_t offset, char before) {
  const std::string head(offset, 'x');
  const std::string tail(kFTextSize - 2 - offset, 'x');
  return {head + before + "f" + tail, head + before + (before == ' ' ? "ph" : "f") + tail};
}
inline constexpr char kBeforeF[] = {' ', '.'};

// Every row, five times over several blocks.
inline const TextCase kLeetOfEveryRow = {
    Repeat("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 5),
    Repeat(
        "4|3(|)3f6h!j|<1/\\/\\|\\|0pqr$7\xFBv\\X/xyz 4|3(|)3F6H!J|<1/\\/\\|\\|0PQR$7\xFBV\\X/XYZ ",
        5)};

// The bytes 1, 2, ..., n, so that any byte out of place shows; reversed they
// are n, n - 1, ..., 1. Up to past three of the widest blocks.
inline constexpr std::size_t kLongestAllDifferent = 3 * kWidestBlock + 4;
static_assert(kLongestAllDifferent < 256, "the bytes are all different");
inline TextCase AllDifferentBytes(std::size_t n) {
  TextCase c;
  for (std::size_t i = 0; i < n; ++i) {
    c.text += static_cast<char>(1 + i);
    c.expected += static_cast<char>(n - i);
  }
  return c;
}

}  // namespace kwirlax::expected
