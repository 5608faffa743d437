// The system's ANSI code page, as the transforms take it: which bytes open a
// double-byte character, which bytes are combining marks, and what leet
// writes for u. A character is never split or changed: in a double-byte
// code page a lead byte and the byte after it (unless the text ends there);
// in UTF-8 a well-formed sequence; any other byte on its own, so that
// malformed text passes through as it came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kwirlax {

enum class CharacterForm : std::uint8_t { SingleByte, DoubleByte, Utf8 };

namespace leet {
// What u and U become: the code page's own "û" (the byte 0xFB of
// Windows-1252 and the other code pages that have it there; C3 BB in UTF-8)
// or, where the code page has no "û", the letter as typed, as the letters
// without a look-alike are kept.
enum class UForm : std::uint8_t { Circumflex, Utf8Circumflex, AsTyped };
}  // namespace leet

// What a byte is in a single-byte or double-byte code page.
enum ByteKind : std::uint8_t { kSingleByte = 0, kLeadByte = 1, kMarkByte = 2 };

// The lead bytes as at most two ranges of bytes above ASCII, each first to
// last, for the vector kernels, which tell them by a compare per range;
// count 0 where there are none or they are not so (the kernels then go
// byte by byte).
struct LeadRanges {
  static constexpr std::size_t kMost = 2;
  std::uint8_t count;
  std::uint8_t first[kMost];
  std::uint8_t last[kMost];
};

// A plain aggregate with no initialisers of its own, so that a copy on the
// stack costs nothing until it is filled.
struct CodePage {
  std::uint32_t number;
  CharacterForm form;
  leet::UForm u;
  // Every byte a character of its own and none a mark: the byte rules alone.
  bool plainBytes;
  std::uint8_t byteKinds[256];  // ByteKind; all kSingleByte in UTF-8
  LeadRanges leadRanges;        // of byteKinds, in a double-byte code page

  constexpr bool IsLead(unsigned char b) const { return byteKinds[b] == kLeadByte; }
  constexpr bool IsMarkByte(unsigned char b) const { return byteKinds[b] == kMarkByte; }
};

namespace code_page {

// The combining marks (general category Mn) of the single-byte code pages
// that have them; every other single-byte code page has none.
struct MarkBytes {
  std::uint32_t number;
  std::string_view bytes;
};
inline constexpr MarkBytes kMarkBytes[] = {
    {874, "\xD1\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE"},   // Thai
    {1255, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCB\xCC\xCD\xCF\xD1\xD2"},  // Hebrew
    {1256, "\xF0\xF1\xF2\xF3\xF5\xF6\xF8\xFA"},                                  // Arabic
    {1258, "\xCC\xD2\xDE\xEC\xF2"},                                              // Vietnamese
};

inline constexpr std::uint32_t kUtf8 = 65001;

constexpr leet::UForm UFormOf(std::uint32_t number, std::string_view circumflexBytes) {
  if (number == kUtf8) return leet::UForm::Utf8Circumflex;
  // No ANSI code page has "û" at another single byte; one that did would
  // keep u as typed rather than have its byte guessed.
  return circumflexBytes == "\xFB" ? leet::UForm::Circumflex : leet::UForm::AsTyped;
}

}  // namespace code_page

// The code page from what the system reports of it: its number, its lead
// byte ranges (pairs of first and last byte, as many pairs as rangeBytes / 2,
// ending early at a pair of zeros) and its bytes for U+00FB (empty when it
// has none). 65001 is UTF-8 whatever the rest says.
constexpr CodePage DescribeCodePage(std::uint32_t number, const std::uint8_t* leadByteRanges,
                                    std::size_t rangeBytes, std::string_view circumflexBytes) {
  CodePage page{};
  page.number = number;
  page.u = code_page::UFormOf(number, circumflexBytes);
  page.form = CharacterForm::SingleByte;
  if (number == code_page::kUtf8) {
    page.form = CharacterForm::Utf8;
  } else {
    for (std::size_t r = 0; r + 1 < rangeBytes; r += 2) {
      const unsigned first = leadByteRanges[r], last = leadByteRanges[r + 1];
      if (first == 0 && last == 0) break;
      for (unsigned b = first; b <= last && b < 256; ++b) {
        page.byteKinds[b] = kLeadByte;
        page.form = CharacterForm::DoubleByte;
      }
    }
    if (page.form == CharacterForm::SingleByte) {
      for (const code_page::MarkBytes& marks : code_page::kMarkBytes) {
        if (marks.number != number) continue;
        for (const char b : marks.bytes) page.byteKinds[static_cast<unsigned char>(b)] = kMarkByte;
      }
    }
  }
  page.plainBytes = page.form == CharacterForm::SingleByte;
  for (const std::uint8_t kind : page.byteKinds) page.plainBytes &= kind == kSingleByte;
  // The runs of lead bytes, all above ASCII and at most kMost of them, or none.
  for (unsigned b = 0; b < 256; ++b) {
    if (page.byteKinds[b] != kLeadByte || (b > 0 && page.byteKinds[b - 1] == kLeadByte)) continue;
    unsigned last = b;
    while (last < 255 && page.byteKinds[last + 1] == kLeadByte) ++last;
    if (b < 0x80 || page.leadRanges.count == LeadRanges::kMost) {
      page.leadRanges.count = 0;
      break;
    }
    page.leadRanges.first[page.leadRanges.count] = static_cast<std::uint8_t>(b);
    page.leadRanges.last[page.leadRanges.count++] = static_cast<std::uint8_t>(last);
  }
  return page;
}

inline constexpr CodePage kWindows1252 = DescribeCodePage(1252, nullptr, 0, "\xFB");

// Whether the code page is Windows-1252's kind: bytes alone, no marks, u as
// 0xFB. Its transforms are exactly the byte rules, on the byte kernels.
constexpr bool IsPlainCircumflex(const CodePage& page) {
  return page.plainBytes && page.u == leet::UForm::Circumflex;
}

namespace utf8 {

constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed sequence at p, of at most available bytes,
// or 0 when there is none there (the byte is then a character of its own).
// Reads a byte only after the ones before it belong to the sequence, so it
// stops at a NUL.
constexpr std::size_t SequenceLength(const unsigned char* p, std::size_t available) {
  const unsigned b = p[0];
  if (b < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong form
    if (b == 0xED) high = 0x9F;  // no surrogate
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (available < 2 || p[1] < low || p[1] > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (k >= available || !IsContinuation(p[k])) return 0;
  }
  return length;
}

// Whether p[0, available) could be the start of a well-formed sequence that
// goes on past them: a lead byte and continuations that fit it so far.
constexpr bool MayContinuePast(const unsigned char* p, std::size_t available) {
  if (available == 0) return false;
  std::size_t length = 0;
  const unsigned b = p[0];
  if (b >= 0xC2 && b <= 0xDF) length = 2;
  if (b >= 0xE0 && b <= 0xEF) length = 3;
  if (b >= 0xF0 && b <= 0xF4) length = 4;
  if (length <= available) return false;
  if (available >= 2) {
    unsigned low = 0x80, high = 0xBF;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t k = 2; k < available; ++k) {
      if (!IsContinuation(p[k])) return false;
    }
  }
  return true;
}

// The code point of a well-formed sequence of the given length.
constexpr std::uint32_t Decode(const unsigned char* p, std::size_t length) {
  if (length == 1) return p[0];
  std::uint32_t c = p[0] & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) c = c << 6 | (p[k] & 0x3Fu);
  return c;
}

// Whether the code point is a combining mark that takes no room of its own
// (general category Mn, or Me: the enclosing marks).
bool IsMark(std::uint32_t c);

}  // namespace utf8

// The bytes of the character at text[i], the text ending at end (i < end).
inline std::size_t CharacterLength(const CodePage& page, const char* text, std::size_t i,
                                   std::size_t end) {
  const auto* p = reinterpret_cast<const unsigned char*>(text) + i;
  switch (page.form) {
    case CharacterForm::SingleByte:
      return 1;
    case CharacterForm::DoubleByte:
      return page.IsLead(*p) && i + 1 < end ? 2 : 1;
    case CharacterForm::Utf8: {
      const std::size_t length = utf8::SequenceLength(p, end - i);
      return length == 0 ? 1 : length;
    }
  }
  return 1;
}

// Whether the character text[i, i + length) is a combining mark, which stays
// with the character before it.
bool IsMark(const CodePage& page, const char* text, std::size_t i, std::size_t length);

// The bytes of the longest run of whole characters at the start of text[0,
// n). When the text goes on past n (its bytes there unread), a character
// that may need them is left out: a lead byte at n - 1, or the start of a
// UTF-8 sequence that the bytes before n leave open.
std::size_t WholeCharacterPrefix(const CodePage& page, const char* text, std::size_t n,
                                 bool goesOn);

}  // namespace kwirlax
