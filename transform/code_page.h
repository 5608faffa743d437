// The system's ANSI code page, as the transforms take it: which bytes open a
// double-byte character, which bytes are combining marks, and what leet
// writes for u. What a character is in each form: transform/characters.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kwirlax {

// The four forms of character, each a case of the layer in characters.h:
// bytes alone; bytes alone, some of them combining marks; pairs; UTF-8.
enum class CharacterForm : std::uint8_t { SingleByte, SingleByteWithMarks, DoubleByte, Utf8 };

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
  std::uint8_t byteKinds[256];  // ByteKind; all kSingleByte in UTF-8
  LeadRanges leadRanges;        // of byteKinds, in a double-byte code page
  // The marks of byteKinds as two nibble tables for the vector kernels: a
  // byte b is a mark when markLow[b & 15] & markHigh[b >> 4] is not 0. Every
  // mark is 0x80 or more, so markHigh gives each of the nibbles 8 to F a bit
  // of its own, and markLow[n] has the bits of the high nibbles h for which
  // h n is a mark. All 0 where there are no marks.
  alignas(16) std::uint8_t markLow[16];
  alignas(16) std::uint8_t markHigh[16];

  constexpr bool IsLead(unsigned char b) const { return byteKinds[b] == kLeadByte; }
  constexpr bool IsMarkByte(unsigned char b) const { return byteKinds[b] == kMarkByte; }
};

namespace code_page {

// The combining marks (general category Mn) of the single-byte code pages
// that have them; every other single-byte code page has none.
// They are what Windows (and Wine) decodes: where glibc's tables leave a
// byte undefined, Windows has a control or a private-use character, but for
// 1255's CA, U+05BA, a mark.
struct MarkBytes {
  std::uint32_t number;
  std::string_view bytes;
};
inline constexpr MarkBytes kMarkBytes[] = {
    {874, "\xD1\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE"},       // Thai
    {1255, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCF\xD1\xD2"},  // Hebrew
    {1256, "\xF0\xF1\xF2\xF3\xF5\xF6\xF8\xFA"},                                      // Arabic
    {1258, "\xCC\xD2\xDE\xEC\xF2"},                                                  // Vietnamese
};

// The nibble tables of CodePage give the high nibbles 8 to F a bit each.
constexpr bool MarksAreAboveAscii() {
  for (const MarkBytes& marks : kMarkBytes) {
    for (const char b : marks.bytes) {
      if (static_cast<unsigned char>(b) < 0x80) return false;
    }
  }
  return true;
}
static_assert(MarksAreAboveAscii(), "every mark byte is 0x80 or more");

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
        for (const char c : marks.bytes) {
          const auto b = static_cast<unsigned char>(c);
          page.byteKinds[b] = kMarkByte;
          page.markHigh[b >> 4] = static_cast<std::uint8_t>(1u << ((b >> 4) - 8));
          page.markLow[b & 15] |= page.markHigh[b >> 4];
        }
        page.form = CharacterForm::SingleByteWithMarks;
      }
    }
  }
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
  return page.form == CharacterForm::SingleByte && page.u == leet::UForm::Circumflex;
}

}  // namespace kwirlax
