// Extended grapheme clusters (UAX #29) of UTF-8 text: what a reader takes
// for one character, such as a letter with its marks, a flag of two
// regional indicators, an emoji with its skin tone or a family joined by
// ZWJ. Pure functions on bytes. A byte that is not part of a well-formed
// sequence (utf8::Next, transform/characters.h) is a character of its own with the
// property Other, as U+FFFD would be.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transform/grapheme_property.h"

namespace kwirlax::grapheme {

// The property of a code point (at most U+10FFFF).
Property PropertyOf(std::uint32_t c);

struct Character {
  std::size_t length;
  Property property;
};

// The character at text[i] of text[0, size) (i < size): one byte, or a
// well-formed sequence.
Character CharacterAt(const char* text, std::size_t i, std::size_t size);

// The end of the cluster that starts at text[start] (a cluster boundary,
// start < size), in text[0, size), which ends at size.
std::size_t ClusterEnd(const char* text, std::size_t start, std::size_t size);

// The clusters of text[0, size) one after another, from a boundary: the
// start of the next one, and its character, read once.
struct ClusterWalk {
  std::size_t start;
  Character first;
};
ClusterWalk WalkFrom(const char* text, std::size_t start, std::size_t size);
// The end of the cluster at walk.start (< size), where walk moves on to.
std::size_t NextCluster(const char* text, std::size_t size, ClusterWalk& walk);

// The clusters of text[start, size), start a cluster boundary, in reverse
// order, each keeping its bytes in order: the cluster text[s, e) into
// out[size - e, size - s).
void WriteClustersReversed(const char* text, std::size_t start, std::size_t size, char* out);

// The bytes of the longest run of whole clusters at the start of text[0, n)
// when next is what follows it: kTextEnds, the property of the character at
// n, or kAnything when those bytes are unread, in which case a cluster that
// they might extend is left out. text[0, n) ends between characters.
std::size_t WholeClusterPrefixFollowedBy(const char* text, std::size_t n, Property next);

// A cluster boundary at or before text[i] of text[0, size) (i < size):
// the nearest one that the characters about it alone make sure of, or 0.
std::size_t SureBoundaryAtOrBefore(const char* text, std::size_t i, std::size_t size);

}  // namespace kwirlax::grapheme
