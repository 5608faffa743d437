// The grapheme cluster rules GB3-GB999 of the Unicode version of
// grapheme_table.h (15.0, which has no GB9c), over the table's runs packed
// at build time: the low 16 bits of each run's first code point, searched
// within its plane, and its property in 4 bits; the ranges that chat holds
// most are looked up directly first, from tables made of the same runs.
#include "transform/grapheme.h"

#include <cstring>
#include <iterator>

#include "transform/characters.h"
#include "transform/grapheme_table.h"

namespace kwirlax::grapheme {
namespace {

using table::kPlanes;
using table::kRuns;

constexpr std::size_t kRunCount = std::size(kRuns);
constexpr std::size_t kPlaneCount = std::size(kPlanes);

// The ranges that chat holds most, looked up directly before the search:
// the Indic scripts a code point at a time, in 2 bits (which of the four
// properties they have, kIndicProperties), and the emoji a group of 16 at a
// time, in 4 bits, the groups whose code points differ kMixedGroup (those
// go to the search, as a group of Hangul syllables would).
constexpr std::uint32_t kIndicFirst = 0x0900, kIndicEnd = 0x0E00;
constexpr std::uint32_t kEmojiFirst = 0x1F000, kEmojiEnd = 0x1FB00;
constexpr unsigned kMixedGroup = kHangulSyllable;
constexpr Property kIndicProperties[] = {kOther, kExtend, kSpacingMark, kPrepend};

struct DirectTables {
  std::uint8_t indic[(kIndicEnd - kIndicFirst) / 4];   // four code points a byte, the first low
  std::uint8_t emoji[(kEmojiEnd - kEmojiFirst) / 32];  // two groups a byte, the even one low
};

// The runs walked once from the start, for code points in order.
struct RunCursor {
  std::size_t run = 0;
  constexpr unsigned At(std::uint32_t c) {
    while (run + 1 < kRunCount && kRuns[run + 1].first <= c) ++run;
    return kRuns[run].property;
  }
};

constexpr DirectTables Direct() {
  DirectTables direct{};
  RunCursor cursor;
  for (std::uint32_t c = kIndicFirst; c < kIndicEnd; ++c) {
    unsigned code = 0;
    while (code < 3 && kIndicProperties[code] != cursor.At(c)) ++code;
    direct.indic[(c - kIndicFirst) / 4] |=
        static_cast<std::uint8_t>(code << ((c - kIndicFirst) % 4 * 2));
  }
  for (std::uint32_t group = 0; group < (kEmojiEnd - kEmojiFirst) / 16; ++group) {
    const unsigned first = cursor.At(kEmojiFirst + 16 * group);
    unsigned property = first;
    for (std::uint32_t c = 1; c < 16; ++c) {
      if (cursor.At(kEmojiFirst + 16 * group + c) != first) property = kMixedGroup;
    }
    direct.emoji[group / 2] |= static_cast<std::uint8_t>(property << (group % 2 * 4));
  }
  return direct;
}

constexpr DirectTables kDirect = Direct();

constexpr bool IndicHasTheFourPropertiesAlone() {
  RunCursor cursor;
  for (std::uint32_t c = kIndicFirst; c < kIndicEnd; ++c) {
    const unsigned code = kDirect.indic[(c - kIndicFirst) / 4] >> ((c - kIndicFirst) % 4 * 2) & 3;
    if (kIndicProperties[code] != cursor.At(c)) return false;
  }
  return true;
}
static_assert(IndicHasTheFourPropertiesAlone(), "each Indic code point's property in 2 bits");

// Whether PropertyInLine below gives c's property without the search: the
// search is never asked for such a code point, and keeps no run that holds
// only such code points.
constexpr bool IsLookedUpDirectly(std::uint32_t c) {
  if (c < 0x0370) return c >= 0x00A0;
  if (c - kIndicFirst < kIndicEnd - kIndicFirst || c == 0x200D || c - 0xFE00 < 16) return true;
  if (c - kEmojiFirst >= kEmojiEnd - kEmojiFirst) return false;
  if (c - 0x1F1E6 < 26 || c - 0x1F3FB < 5) return true;
  const std::uint32_t group = (c - kEmojiFirst) / 16;
  return (kDirect.emoji[group / 2] >> (group % 2 * 4) & 15) != kMixedGroup;
}

// Whether the search keeps run r: one that starts a plane, or holds a code
// point that it is asked for. Past the direct ranges every run is kept.
constexpr bool IsKept(std::size_t r) {
  const std::uint32_t first = kRuns[r].first;
  if (first % 0x10000 == 0 || first >= kEmojiEnd) return true;
  const std::uint32_t end = r + 1 < kRunCount ? kRuns[r + 1].first : 0x110000;
  for (std::uint32_t c = first; c < end; ++c) {
    if (!IsLookedUpDirectly(c)) return true;
  }
  return false;
}

constexpr std::size_t KeptRunCount() {
  std::size_t count = 0;
  for (std::size_t r = 0; r < kRunCount; ++r) count += IsKept(r) ? 1 : 0;
  return count;
}
constexpr std::size_t kKeptRuns = KeptRunCount();

struct PackedRuns {
  std::uint16_t firsts[kKeptRuns];               // low 16 bits of each run's first
  std::uint8_t properties[(kKeptRuns + 1) / 2];  // two runs a byte, the even one low
  std::uint16_t planeStarts[kPlaneCount + 1];    // where each plane's runs start
};

constexpr PackedRuns Pack() {
  PackedRuns packed{};
  std::size_t plane = 0, kept = 0;
  for (std::size_t r = 0; r < kRunCount; ++r) {
    if (!IsKept(r)) continue;
    packed.firsts[kept] = static_cast<std::uint16_t>(kRuns[r].first & 0xFFFF);
    packed.properties[kept / 2] |= static_cast<std::uint8_t>(kRuns[r].property << (kept % 2 * 4));
    while (plane < kPlaneCount && kRuns[r].first >> 16 >= kPlanes[plane]) {
      packed.planeStarts[plane++] = static_cast<std::uint16_t>(kept);
    }
    ++kept;
  }
  packed.planeStarts[kPlaneCount] = static_cast<std::uint16_t>(kept);
  return packed;
}

constexpr PackedRuns kPacked = Pack();

// What the search takes for granted: runs in order, every plane of the table
// starting with a run of its own, no property past 4 bits.
constexpr bool RunsArePackable() {
  for (std::size_t r = 0; r < kRunCount; ++r) {
    if (kRuns[r].property > kHangulSyllable) return false;
    if (r > 0 && kRuns[r].first <= kRuns[r - 1].first) return false;
  }
  std::size_t plane = 0;
  for (std::size_t r = 0; r < kRunCount; ++r) {
    if (plane < kPlaneCount && kRuns[r].first == kPlanes[plane] << 16) ++plane;
  }
  return plane == kPlaneCount && kRunCount < 0x10000;
}
static_assert(RunsArePackable(), "the runs are sorted, each plane starts one, 4 bits each");

constexpr std::uint32_t kFirstSyllable = 0xAC00;

// The search over the table's runs.
__attribute__((noinline)) Property SearchedProperty(std::uint32_t c) {
  const std::uint32_t plane = c >> 16;
  std::size_t p = 0;
  while (p < kPlaneCount && kPlanes[p] != plane) ++p;
  if (p == kPlaneCount) return kOther;
  // The last run of the plane that starts at or before c.
  const auto low = static_cast<std::uint16_t>(c & 0xFFFF);
  std::size_t first = kPacked.planeStarts[p];
  const std::size_t end = kPacked.planeStarts[p + 1];
  // Halving the runs left, without a branch on the comparison.
  for (std::size_t left = end - first; left > 1; left -= left / 2) {
    const std::size_t middle = first + left / 2;
    first = kPacked.firsts[middle] <= low ? middle : first;
  }
  const auto property =
      static_cast<Property>(kPacked.properties[first / 2] >> (first % 2 * 4) & 15);
  if (property != kHangulSyllable) return property;
  return (c - kFirstSyllable) % 28 == 0 ? kLv : kLvt;
}

// The property of a code point above ASCII: Latin and its marks, the Indic
// scripts, emoji and what joins them (ZWJ, the variation selectors)
// directly, the rest by the search. In line where the clusters are
// reversed; elsewhere called, so that the DLL holds it twice at most.
__attribute__((always_inline)) inline Property PropertyInLine(std::uint32_t c) {
  if (c < 0x0370) {
    if (c >= 0x0300) return kExtend;
    if (c >= 0x00A0) {
      if (c == 0x00AD) return kControl;
      return c == 0x00A9 || c == 0x00AE ? kExtendedPictographic : kOther;
    }
  } else if (c - kIndicFirst < kIndicEnd - kIndicFirst) {
    const std::uint32_t k = c - kIndicFirst;
    return kIndicProperties[kDirect.indic[k / 4] >> (k % 4 * 2) & 3];
  } else if (c == 0x200D) {
    return kZwj;
  } else if (c - 0xFE00 < 16) {
    return kExtend;
  } else if (c - kEmojiFirst < kEmojiEnd - kEmojiFirst) {
    // The two groups of emoji sequences' own that share a group with
    // pictographs: the regional indicators and the skin tones.
    if (c - 0x1F1E6 < 26) return kRegionalIndicator;
    if (c - 0x1F3FB < 5) return kExtend;
    const std::uint32_t group = (c - kEmojiFirst) / 16;
    const unsigned property = kDirect.emoji[group / 2] >> (group % 2 * 4) & 15;
    if (property != kMixedGroup) return static_cast<Property>(property);
  }
  return SearchedProperty(c);
}

__attribute__((noinline)) Property PropertyAbove0x7F(std::uint32_t c) { return PropertyInLine(c); }

// A control byte of ASCII, CR and LF included.
constexpr Property AsciiProperty(unsigned char b) {
  if (b == '\r') return kCr;
  if (b == '\n') return kLf;
  return b < 0x20 || b == 0x7F ? kControl : kOther;
}

// The ASCII bytes' properties, read where the clusters are reversed: a
// value the compiler cannot follow into each rule, which would copy the
// rules for each. Each in 2 bits, four bytes' a byte, the first low: the
// four properties that ASCII has are the enum's first four.
static_assert(kOther == 0 && kCr == 1 && kLf == 2 && kControl == 3,
              "ASCII's properties fit 2 bits");
struct AsciiProperties {
  std::uint8_t of[128 / 4];
};
constexpr AsciiProperties AsciiTable() {
  AsciiProperties table{};
  for (unsigned b = 0; b < 128; ++b) {
    table.of[b / 4] |=
        static_cast<std::uint8_t>(AsciiProperty(static_cast<unsigned char>(b)) << (b % 4 * 2));
  }
  return table;
}
constexpr AsciiProperties kAsciiProperties = AsciiTable();

__attribute__((always_inline)) inline Property AsciiPropertyFromTable(Byte b) {
  return static_cast<Property>(kAsciiProperties.of[b / 4] >> (b % 4 * 2) & 3);
}

// The character at bytes[i] of bytes[0, size): what utf8::Next and Decode
// make of it, by a branch on the lead byte; in line where the clusters are
// reversed (kInLine), the property too.
template <bool kInLine>
__attribute__((always_inline)) inline Character DecodedAt(const Byte* bytes, std::size_t i,
                                                          std::size_t size) {
  const Byte lead = bytes[i];
  if (IsAscii(lead)) {
    return {1, kInLine ? AsciiPropertyFromTable(lead) : AsciiProperty(lead)};
  }
  const std::size_t left = size - i;
  constexpr Character kByte{1, kOther};
  // A continuation byte is 0x80-0xBF, so each xor 0x80 below 0x40; and a
  // sequence is no overlong form, surrogate or code point past U+10FFFF.
  std::size_t length;
  std::uint32_t c;
  if (lead < 0xE0) {
    if (lead < 0xC2 || left < 2 || (bytes[i + 1] ^ 0x80u) >= 0x40) return kByte;
    length = 2;
    c = (lead & 0x1Fu) << 6 | (bytes[i + 1] ^ 0x80u);
  } else if (lead < 0xF0) {
    if (left < 3) return kByte;
    const unsigned second = bytes[i + 1] ^ 0x80u, third = bytes[i + 2] ^ 0x80u;
    c = (lead & 0x0Fu) << 12 | second << 6 | third;
    if ((second | third) >= 0x40 || c < 0x800 || c - 0xD800 < 0x800) return kByte;
    length = 3;
  } else {
    if (lead > 0xF4 || left < 4) return kByte;
    const unsigned second = bytes[i + 1] ^ 0x80u, third = bytes[i + 2] ^ 0x80u,
                   fourth = bytes[i + 3] ^ 0x80u;
    c = (lead & 0x07u) << 18 | second << 12 | third << 6 | fourth;
    if ((second | third | fourth) >= 0x40 || c - 0x10000 >= 0x100000) return kByte;
    length = 4;
  }
  return {length, kInLine ? PropertyInLine(c) : PropertyAbove0x7F(c)};
}

// Where the cluster so far stands, for the rules that look further back
// than the character before: an odd run of regional indicators (GB12,
// GB13) and Extended_Pictographic Extend* ZWJ (GB11).
struct Scan {
  Property last;
  bool oddRegional;
  bool pictographic;     // ends in Extended_Pictographic Extend*
  bool pictographicZwj;  // ends in Extended_Pictographic Extend* ZWJ
};

__attribute__((always_inline)) constexpr Scan StartAt(Property first) {
  return {first, first == kRegionalIndicator, first == kExtendedPictographic, false};
}

__attribute__((always_inline)) constexpr Scan After(const Scan& scan, Property next) {
  return {next,
          next == kRegionalIndicator && !(scan.last == kRegionalIndicator && scan.oddRegional),
          next == kExtendedPictographic || (next == kExtend && scan.pictographic),
          next == kZwj && scan.pictographic};
}

// Whether no boundary comes between the cluster so far and next, or may
// come, for next kAnything.
constexpr bool JoinsByTheRules(const Scan& scan, Property next) {
  const Property last = scan.last;
  if (next == kTextEnds) return false;
  if (last == kCr) return next == kLf || next == kAnything;  // GB3, GB4
  if (last == kLf || last == kControl) return false;         // GB4
  switch (next) {
    case kCr:
    case kLf:
    case kControl:
      return false;  // GB5
    case kExtend:
    case kZwj:
    case kSpacingMark:
    case kAnything:
      return true;  // GB9, GB9a
    default:
      break;
  }
  if (last == kPrepend) return true;  // GB9b
  switch (next) {
    case kL:
      return last == kL;  // GB6
    case kV:
    case kLv:
    case kLvt:
      return last == kL || (next == kV && (last == kV || last == kLv));  // GB6, GB7
    case kT:
      return last == kV || last == kLv || last == kLvt || last == kT;  // GB7, GB8
    case kExtendedPictographic:
      return last == kZwj && scan.pictographicZwj;  // GB11
    case kRegionalIndicator:
      return last == kRegionalIndicator && scan.oddRegional;  // GB12, GB13
    default:
      return false;  // GB999
  }
}

__attribute__((noinline)) constexpr bool Joins(const Scan& scan, Property next) {
  return JoinsByTheRules(scan, next);
}

// The same, the commonest characters told in line: a letter (Other), which
// only a Prepend joins (GB9b), and the marks and ZWJ, which join all but
// controls (GB4, GB9, GB9a).
__attribute__((always_inline)) inline bool JoinsInLine(const Scan& scan, Property next) {
  const Property last = scan.last;
  if (next == kOther) return last == kPrepend;
  if (next == kExtend || next == kZwj || next == kSpacingMark) {
    return last != kCr && last != kLf && last != kControl;
  }
  return Joins(scan, next);
}

// The end of the cluster from start, whose character is first, in text[0,
// size), and where it stands; first becomes the character at the end.
std::size_t ScanCluster(const char* text, std::size_t start, Character& first, std::size_t size,
                        Scan& scan) {
  scan = StartAt(first.property);
  std::size_t i = start + first.length;
  while (i < size) {
    first = CharacterAt(text, i, size);
    if (!Joins(scan, first.property)) break;
    scan = After(scan, first.property);
    i += first.length;
  }
  return i;
}

std::size_t ScanCluster(const char* text, std::size_t start, std::size_t size, Scan& scan) {
  Character first = CharacterAt(text, start, size);
  return ScanCluster(text, start, first, size, scan);
}

// The property of the character that ends at end (end > 0).
Property PropertyBefore(const char* text, std::size_t end) {
  const Byte* const bytes = BytesOf(text);
  if (IsAscii(bytes[end - 1])) return AsciiProperty(bytes[end - 1]);
  const std::size_t start = utf8::Previous(bytes, end);
  return end - start > 1 ? PropertyOf(utf8::Decode(bytes + start, end - start)) : kOther;
}

}  // namespace

Property PropertyOf(std::uint32_t c) {
  return c < 0x80 ? AsciiProperty(static_cast<unsigned char>(c)) : PropertyAbove0x7F(c);
}

Character CharacterAt(const char* text, std::size_t i, std::size_t size) {
  return DecodedAt<false>(BytesOf(text), i, size);
}

std::size_t ClusterEnd(const char* text, std::size_t start, std::size_t size) {
  Scan scan{};
  return ScanCluster(text, start, size, scan);
}

ClusterWalk WalkFrom(const char* text, std::size_t start, std::size_t size) {
  return {start, start < size ? CharacterAt(text, start, size) : Character{0, kTextEnds}};
}

std::size_t NextCluster(const char* text, std::size_t size, ClusterWalk& walk) {
  Scan scan{};
  walk.start = ScanCluster(text, walk.start, walk.first, size, scan);
  return walk.start;
}

namespace {

// A cluster's bytes, most of them 8 or fewer, in at most three moves of a
// fixed size that may overlap.
__attribute__((always_inline)) inline void MoveCluster(char* to, const char* from, std::size_t n) {
  if (n <= 3) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  } else if (n <= 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    std::memcpy(to, from, n);
  }
}

}  // namespace

void WriteClustersReversed(const char* text, std::size_t start, std::size_t size, char* out) {
  if (start == size) return;
  const Byte* const bytes = BytesOf(text);
  // Character by character, each read once: from is where the open cluster
  // starts, scan where it stands.
  std::size_t from = start, i = start;
  Scan scan{};
  while (i < size) {
    if (i == from) {
      // A run of ASCII: each byte but CR and the run's last is a cluster of
      // its own, as nothing joins an ASCII byte but the marks and ZWJ
      // (which are not ASCII) and an LF after a CR.
      while (i + 1 < size && IsAscii(bytes[i + 1]) && IsAscii(bytes[i]) && bytes[i] != '\r') {
        out[size - 1 - i] = text[i];
        ++i;
      }
      from = i;
    }
    const Character next = DecodedAt<true>(bytes, i, size);
    if (i != from && JoinsInLine(scan, next.property)) {
      scan = After(scan, next.property);
    } else {
      if (i != from) {
        MoveCluster(out + size - i, text + from, i - from);
        from = i;
        if (IsAscii(bytes[i])) continue;  // the run of ASCII from here
      }
      scan = StartAt(next.property);
    }
    i += next.length;
  }
  MoveCluster(out + size - i, text + from, i - from);
}

// A boundary between two characters that needs nothing before them: all
// rules but GB11 and GB12-13 look at the two characters alone, so where
// they part them, and the two are not ZWJ and Extended_Pictographic nor two
// regional indicators, the boundary is sure. Before an ASCII byte that is
// cheap to tell: before CR and the other controls always (GB5); before LF
// unless a CR comes just before it (GB3); before any other ASCII byte,
// which is Other, unless a Prepend comes just before it (GB9b). After LF or
// a control there is one too (GB4).
std::size_t SureBoundaryAtOrBefore(const char* text, std::size_t i, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (; i > 0; --i) {
    const unsigned char b = bytes[i], before = bytes[i - 1];
    const Property left = before < 0x80 ? AsciiProperty(before) : kOther;
    if (left == kLf || left == kControl) return i;
    if (b < 0x80) {
      if (b == '\n' ? before != '\r'
                    : AsciiProperty(b) != kOther || before < 0x80 ||
                          PropertyBefore(text, i) != kPrepend) {
        return i;
      }
    } else if (!utf8::IsContinuation(b) && utf8::SequenceLength(bytes + i, size - i) != 0) {
      // A lead byte that starts a character: with any left context that the
      // two rules could take, a boundary.
      const Scan anyContext{PropertyBefore(text, i), true, false, true};
      if (!Joins(anyContext, CharacterAt(text, i, size).property)) return i;
    }
  }
  return 0;
}

std::size_t WholeClusterPrefixFollowedBy(const char* text, std::size_t n, Property next) {
  if (n == 0 || next == kTextEnds) return n;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  // The common case, an ASCII character last: it ends its cluster unless
  // next joins it, and then starts it unless a Prepend comes before it (a
  // CR always starts one, and an LF or a control always ends one).
  const unsigned char last = bytes[n - 1];
  if (last < 0x80) {
    if (!Joins(StartAt(AsciiProperty(last)), next)) return n;
    if (last == '\r' || n == 1 || bytes[n - 2] < 0x80) return n - 1;
  }
  // From a boundary at or before the last character, cluster by cluster.
  std::size_t start = SureBoundaryAtOrBefore(text, n - 1, n);
  Scan scan{};
  for (;;) {
    const std::size_t end = ScanCluster(text, start, n, scan);
    if (end == n) break;
    start = end;
  }
  return Joins(scan, next) ? start : n;
}

}  // namespace kwirlax::grapheme

namespace kwirlax {

// The layer's UTF-8 cut (transform/characters.h): the sequence cut, then the
// cluster rules on what follows it.
std::size_t utf8::Cut(const Byte* text, std::size_t n, std::size_t end, bool goesOn) {
  const std::size_t whole = SequenceCut(text, n, end, goesOn);
  // What follows the cut: nothing, bytes not read, or a character whose
  // property the rules take (one that the unread bytes may still extend is
  // as good as unread).
  const char* const chars = reinterpret_cast<const char*>(text);
  grapheme::Property next = grapheme::kTextEnds;
  if (whole < end) {
    next = goesOn && MayContinuePast(text + whole, end - whole)
               ? grapheme::kAnything
               : grapheme::CharacterAt(chars, whole, end).property;
  } else if (goesOn) {
    next = grapheme::kAnything;
  }
  return grapheme::WholeClusterPrefixFollowedBy(chars, whole, next);
}

}  // namespace kwirlax
