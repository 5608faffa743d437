// What a character is in each form of code page, written once: the
// character that starts at a byte (Next), the one that ends before a byte
// (Previous), where a text must be cut to keep whole characters (Cut), and
// in UTF-8 what is well formed. Every writer in a code page, every cut and
// the toast's cut go through these. A character is never split or changed:
// - single bytes, with marks or without: every byte a character;
// - pairs (a double-byte code page): a lead byte and the byte after it,
//   unless the text ends there; any other byte alone;
// - UTF-8: a well-formed sequence; any other byte alone, so that malformed
//   text passes through as it came.
// What backwards keeps together and a cut must not split is a cluster: in a
// code page of marks a character and the marks after it (ClusterStart); in
// UTF-8 an extended grapheme cluster (transform/grapheme.h, whose rules
// utf8::Cut and the UTF-8 writers take), which can only be found from a
// boundary before it, so backwards in UTF-8 walks forwards.
//
// Positions are byte offsets into text; end is where the text as known ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "transform/code_page.h"

namespace kwirlax {

using Byte = unsigned char;

inline const Byte* BytesOf(const char* text) { return reinterpret_cast<const Byte*>(text); }

// ASCII is a character of its own and no mark in every code page.
constexpr bool IsAscii(Byte b) { return b < 0x80; }

namespace utf8 {

// The well-formed sequences by their first byte: their length, and the range
// of the second byte, which rules out overlong forms, surrogates and code
// points past U+10FFFF; every later byte is any continuation. The one table
// of the form: the sequence length, the open sequence at a cut and the
// character before a byte all read it.
struct LeadRange {
  Byte first, last;
  std::uint8_t length;
  Byte secondLow, secondHigh;
};
inline constexpr LeadRange kLeadRanges[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},  // no overlong form
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},  // no surrogate
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},  // no overlong form
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},  // nothing past U+10FFFF
};

constexpr bool IsContinuation(Byte b) { return (b & 0xC0) == 0x80; }

// The row of the sequences that b starts, or null for a byte that starts none
// (ASCII, a continuation, C0, C1, F5-FF).
constexpr const LeadRange* LeadRangeOf(Byte b) {
  for (const LeadRange& range : kLeadRanges) {
    if (b >= range.first && b <= range.last) return &range;
  }
  return nullptr;
}

// How many of p[0, available) are the start of a well-formed sequence, no
// more than its length: each byte is read only after the ones before it
// belong, so that it stops at a NUL. 0 for a byte that starts none.
constexpr std::size_t WellFormedStart(const Byte* p, std::size_t available,
                                      const LeadRange& range) {
  const std::size_t length = range.length < available ? range.length : available;
  if (length < 2) return length;
  if (p[1] < range.secondLow || p[1] > range.secondHigh) return 1;
  std::size_t k = 2;
  while (k < length && IsContinuation(p[k])) ++k;
  return k;
}

// The length of the well-formed sequence at p, of at most available bytes,
// or 0 when there is none there (the byte is then a character of its own).
constexpr std::size_t SequenceLength(const Byte* p, std::size_t available) {
  if (IsAscii(p[0])) return 1;
  const LeadRange* range = LeadRangeOf(p[0]);
  if (range == nullptr) return 0;
  return WellFormedStart(p, available, *range) == range->length ? range->length : 0;
}

// Whether p[0, available) could be the start of a well-formed sequence that
// goes on past them: a lead byte and continuations that fit it so far.
constexpr bool MayContinuePast(const Byte* p, std::size_t available) {
  if (available == 0) return false;
  const LeadRange* range = LeadRangeOf(p[0]);
  return range != nullptr && range->length > available &&
         WellFormedStart(p, available, *range) == available;
}

// The code point of a well-formed sequence of the given length.
constexpr std::uint32_t Decode(const Byte* p, std::size_t length) {
  if (length == 1) return p[0];
  std::uint32_t c = p[0] & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) c = c << 6 | (p[k] & 0x3Fu);
  return c;
}

// The bytes of the character at text[i] (i < end).
constexpr std::size_t Next(const Byte* text, std::size_t i, std::size_t end) {
  const std::size_t length = SequenceLength(text + i, end - i);
  return length == 0 ? 1 : length;
}

// The start of the character that ends at i (0 < i, and i ends one): the
// well-formed sequence that ends there, else the byte before it.
constexpr std::size_t Previous(const Byte* text, std::size_t i) {
  if (!IsAscii(text[i - 1])) {
    for (std::size_t length = 2; length <= 4 && length <= i; ++length) {
      if (SequenceLength(text + i - length, length) == length) return i - length;
    }
  }
  return i - 1;
}

// Where text[0, end) is cut to keep whole characters within n bytes (n <=
// end): n, or the start of the sequence that crosses n. It reads at most 3
// bytes back from n and on to end, each only while the ones before it may
// still be one character. goesOn: the text goes on past end, its bytes
// unread, so that a sequence that may need them is left out too.
constexpr std::size_t SequenceCut(const Byte* text, std::size_t n, std::size_t end, bool goesOn) {
  if (n == end && !goesOn) return n;
  // A character that crosses n starts at most 3 back.
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const std::size_t start = n - back;
    if (IsContinuation(text[start])) continue;
    const LeadRange* range = LeadRangeOf(text[start]);
    if (range == nullptr || range->length <= back) return n;
    const std::size_t known = end - start;
    const std::size_t formed = WellFormedStart(text + start, known, *range);
    return formed == range->length || (goesOn && formed == known) ? start : n;
  }
  return n;
}

// Where text[0, end) is cut to keep whole clusters within n bytes (n <=
// end): n, or the start of the cluster that crosses n, or that the character
// after the cut would join. It reads what SequenceCut reads, then the
// character at the cut (at most 4 bytes, each only while the ones before it
// may be one character, and none at or past end) and back from the cut to a
// boundary that the characters about it make sure of. goesOn as for
// SequenceCut: a cluster that the unread bytes might extend is left out.
// Out of line: each writer cuts once, and one copy serves them all.
__attribute__((noinline)) std::size_t Cut(const Byte* text, std::size_t n, std::size_t end,
                                          bool goesOn);

}  // namespace utf8

// A double-byte code page: pairs can only be told apart from the front.
namespace pairs {

// The bytes of the character at text[i] (i < end).
constexpr std::size_t Next(const CodePage& page, const Byte* text, std::size_t i, std::size_t end) {
  return page.IsLead(text[i]) && i + 1 < end ? 2 : 1;
}

// The first of the bytes before i that may start a character, read from
// the back: a byte that is no lead byte ends a character, so one starts after
// the last such byte before i, or at the text's start. In text whose bytes
// are all lead bytes (Chinese) that is back to its last ASCII byte.
constexpr std::size_t Resync(const CodePage& page, const Byte* text, std::size_t i) {
  while (i > 0 && page.IsLead(text[i - 1])) --i;
  return i;
}

// The start of the character that ends at i (0 < i, and i ends one): the
// lead bytes before i - 1 pair up from the last byte that is none.
constexpr std::size_t Previous(const CodePage& page, const Byte* text, std::size_t i) {
  const std::size_t leads = i - 1 - Resync(page, text, i - 1);
  return leads % 2 == 1 ? i - 2 : i - 1;
}

// As utf8::Cut: a lead byte that starts a character at n - 1 pairs with the
// byte at n, when there is one (or may be, unread).
constexpr std::size_t Cut(const CodePage& page, const Byte* text, std::size_t n, std::size_t end,
                          bool goesOn) {
  std::size_t i = 0;
  while (i + 1 < n) i += page.IsLead(text[i]) ? 2 : 1;
  return i < n && page.IsLead(text[i]) && (n < end || goesOn) ? i : n;
}

}  // namespace pairs

// A single-byte code page with combining marks.
namespace marks {

// The start of a byte and the marks after it that end at end (0 < end):
// back over the mark bytes to the byte they follow.
constexpr std::size_t ClusterStart(const CodePage& page, const Byte* text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && page.IsMarkByte(text[start])) --start;
  return start;
}

}  // namespace marks

// The same for any code page, by its form: each writer picks its form once
// and takes these for it, so that no loop asks again.

template <CharacterForm kForm>
constexpr std::size_t Next(const CodePage& page, const Byte* text, std::size_t i, std::size_t end) {
  if constexpr (kForm == CharacterForm::DoubleByte) return pairs::Next(page, text, i, end);
  if constexpr (kForm == CharacterForm::Utf8) return utf8::Next(text, i, end);
  return 1;
}

// The bytes of the longest run of whole characters at the start of
// text[0, end) that fits n bytes (n <= end); goesOn as utf8::Cut.
template <CharacterForm kForm>
inline std::size_t Cut(const CodePage& page, const Byte* text, std::size_t n, std::size_t end,
                       bool goesOn) {
  if constexpr (kForm == CharacterForm::DoubleByte) return pairs::Cut(page, text, n, end, goesOn);
  if constexpr (kForm == CharacterForm::Utf8) return utf8::Cut(text, n, end, goesOn);
  return n;
}

// The start of what backwards keeps together that ends at end (0 < end), in
// the forms whose clusters can be found from their end (UTF-8's cannot).
template <CharacterForm kForm>
inline std::size_t ClusterStart(const CodePage& page, const Byte* text, std::size_t end) {
  static_assert(kForm != CharacterForm::Utf8, "UTF-8's clusters are found from the front");
  if constexpr (kForm == CharacterForm::SingleByteWithMarks)
    return marks::ClusterStart(page, text, end);
  if constexpr (kForm == CharacterForm::DoubleByte) return pairs::Previous(page, text, end);
  return end - 1;
}

// Where a NUL-terminated text that goes on past n (text[0, n) holds no NUL)
// must be known to, for a cut at n: n, or further by the bytes that continue
// the character open at n. In pairs, the byte at n when the one before it is
// a lead byte; in UTF-8, the bytes that continue a sequence begun in the
// last three before n, each read only when the ones before it do (at most
// 3), or when none is open, the character at n, which says whether a cluster
// ends there (its first byte, and each later one only when the ones before
// it may be one character: at most 4). No byte past the NUL is read.
template <CharacterForm kForm>
constexpr std::size_t TerminatedTextEnd(const CodePage& page, const Byte* text, std::size_t n) {
  if constexpr (kForm == CharacterForm::DoubleByte) {
    // A NUL after a lead byte ends the text: the lead byte is then alone.
    return n > 0 && page.IsLead(text[n - 1]) && text[n] != 0 ? n + 1 : n;
  }
  if constexpr (kForm == CharacterForm::Utf8) {
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
      const std::size_t start = n - back;
      if (utf8::IsContinuation(text[start])) continue;
      const utf8::LeadRange* range = utf8::LeadRangeOf(text[start]);
      if (range == nullptr || range->length <= back ||
          utf8::WellFormedStart(text + start, back, *range) < back) {
        break;
      }
      // On from n only while the sequence holds (a NUL never does): past n
      // it is the character at the cut, or its bytes are each one alone.
      const std::size_t formed = start + utf8::WellFormedStart(text + start, range->length, *range);
      if (formed > n) return formed;
      break;
    }
    // The character at n, which says whether a cluster ends there.
    if (text[n] == 0) return n;
    const utf8::LeadRange* range = utf8::LeadRangeOf(text[n]);
    return n + (range == nullptr ? 1 : utf8::WellFormedStart(text + n, range->length, *range));
  }
  return n;
}

// Next, Previous and Cut for the page's form, where a caller has no form of
// its own (the toast's record, the tests).
std::size_t Next(const CodePage& page, const char* text, std::size_t i, std::size_t end);
std::size_t Previous(const CodePage& page, const char* text, std::size_t i);
std::size_t Cut(const CodePage& page, const char* text, std::size_t n, std::size_t end,
                bool goesOn);

}  // namespace kwirlax
