// The writers in the code pages whose characters are not all single bytes of
// their own. A plain ASCII byte is a character of its own, and no mark, in
// every code page, so the byte kernels take a text that is plain ASCII
// throughout (the pass that finds its end says so) and the plain ASCII
// start of a leet text. The rest goes character by character, and a
// character is written whole or not at all.
#include "transform/code_page_writers.h"

#include <cstring>

#include "transform/ascii.h"
#include "transform/grapheme.h"
#include "transform/grapheme_writers.h"
#include "transform/leet_table.h"

namespace kwirlax::detail {
namespace {

inline unsigned char ByteAt(const char* text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// Mixed case in a double-byte code page: a pair is copied as it is, and only
// a single byte can be a letter.
std::size_t MixedCaseOfPairs(const CodePage& page, std::string_view text, std::size_t limit,
                             char* out) {
  unsigned parity = 0;
  std::size_t i = 0;
  while (i < limit && i < text.size()) {
    const unsigned char byte = ByteAt(text.data(), i);
    if (page.IsLead(byte) && i + 1 < text.size()) {
      if (limit - i < 2) break;
      out[i] = text[i];
      out[i + 1] = text[i + 1];
      i += 2;
      continue;
    }
    parity ^= static_cast<unsigned>(IsAsciiLetter(byte));
    out[i] = static_cast<char>(byte - ((IsAsciiLower(byte) & parity) << 5));
    ++i;
  }
  return i;
}

// Leet character by character from i, which starts a character after a
// single byte (or the text's start), the output at pos: an ASCII byte as the
// byte kernels write it, any other character copied whole while it fits.
// Only a space of its own counts as one for the f rule: in a double-byte
// code page a pair may end in 0x20.
std::size_t LeetOfCharacters(const CodePage& page, std::string_view text, std::size_t i, char* out,
                             std::size_t pos, std::size_t limit) {
  bool afterSpace = i == 0 || text[i - 1] == ' ';
  while (i < text.size() && pos < limit) {
    const unsigned char byte = ByteAt(text.data(), i);
    if (byte < 0x80) {
      const leet::Entry& entry = leet::EntryFor(page.u, afterSpace, byte);
      // UTF-8's "û" is two bytes of one character; every other
      // replacement is ASCII, a character a byte.
      if (page.u == leet::UForm::Utf8Circumflex && leet::IsU(byte) && entry.length > limit - pos) {
        break;
      }
      const std::size_t room = limit - pos;
      const std::size_t length = entry.length < room ? entry.length : room;
      for (std::size_t k = 0; k < length; ++k) out[pos + k] = entry.bytes[k];
      pos += length;
      ++i;
      afterSpace = byte == ' ';
      continue;
    }
    afterSpace = false;
    const std::size_t length = CharacterLength(page, text.data(), i, text.size());
    if (length > limit - pos) break;
    for (std::size_t k = 0; k < length; ++k) out[pos + k] = text[i + k];
    pos += length;
    i += length;
  }
  return pos;
}

std::size_t LeetByCharacters(const KernelSet& kernels, const CodePage& page, std::string_view text,
                             char* out, std::size_t limit) {
  const std::size_t ascii = kernels.asciiPrefix(text.data(), text.size());
  const std::size_t pos = kernels.leet(std::string_view(text.data(), ascii), out, limit, page.u);
  if (ascii == text.size() || pos == limit) return pos;
  if (page.u == leet::UForm::Utf8Circumflex && limit - pos == 1) {
    // The kernel stops before a "û" that does not fit: then it has written
    // less than the start's whole leet text, and nothing may follow.
    std::size_t whole = leet::SizeFrom(std::string_view(text.data(), ascii));
    for (std::size_t k = 0; k < ascii; ++k) whole += leet::IsU(ByteAt(text.data(), k)) ? 1 : 0;
    if (whole != pos) return pos;
  }
  return LeetOfCharacters(page, text, ascii, out, pos, limit);
}

// The start of the character that ends at end (end > 0): in a single-byte
// code page, the byte before it.
std::size_t CharacterStartBefore(const CodePage&, const char*, std::size_t end) { return end - 1; }

// Backwards by the characters that end at p, each with the marks that follow
// it, in a single-byte code page of marks (UTF-8 goes by its clusters,
// grapheme_writers.h): the marks stay after the character they follow.
// Returns the bytes written.
std::size_t BackwardsOfClusters(const CodePage& page, std::string_view text, std::size_t p,
                                char* out, std::size_t pos, std::size_t limit) {
  while (p > 0 && pos < limit) {
    if (ByteAt(text.data(), p - 1) < 0x80) {
      // ASCII: a character of its own and no mark.
      out[pos++] = text[--p];
      continue;
    }
    // Back over the marks to the character that they follow, or the start.
    std::size_t start = p;
    do {
      const std::size_t character = CharacterStartBefore(page, text.data(), start);
      const bool mark = IsMark(page, text.data(), character, start - character);
      start = character;
      if (!mark) break;
    } while (start > 0);
    for (std::size_t i = start; i < p;) {
      const std::size_t length = CharacterLength(page, text.data(), i, p);
      if (length > limit - pos) return pos;
      for (std::size_t k = 0; k < length; ++k) out[pos + k] = text[i + k];
      pos += length;
      i += length;
    }
    p = start;
  }
  return pos;
}

// Backwards in a double-byte code page: its characters can only be told
// apart from the front, so they are walked forwards and each is written where
// it lands in the reversed text, out[size - end of the character, ...). Only
// those that land within the limit are written: the walk starts where the
// first of them may start. A byte that is no lead byte ends a character,
// whatever came before it, so the walk starts after the last such byte
// before that place (or at the text's start): in text whose bytes are all
// lead bytes, such as Chinese, that goes back to its last ASCII byte.
std::size_t BackwardsOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  const std::size_t first = size > limit ? size - limit : 0;
  std::size_t i = first;
  while (i > 0 && page.IsLead(ByteAt(bytes, i - 1))) --i;
  // On to the first character that lands within the limit.
  while (i < first) i += page.IsLead(ByteAt(bytes, i)) && i + 1 < size ? 2 : 1;
  const std::size_t written = size - i;
  // Every character from here lands within it.
  for (; i + 1 < size; ++i) {
    if (page.IsLead(ByteAt(bytes, i))) {
      std::memcpy(out + size - i - 2, bytes + i, 2);
      ++i;
    } else {
      out[size - i - 1] = bytes[i];
    }
  }
  // The last byte, reached alone, is a character of its own.
  if (i < size) out[0] = bytes[i];
  return written;
}

}  // namespace

std::size_t MixedCaseInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, char* out, std::size_t limit) {
  const std::size_t n = text.size() < limit ? text.size() : limit;
  switch (page.form) {
    case CharacterForm::SingleByte:
      kernels.mixedCase(text, n, out);
      return n;
    case CharacterForm::Utf8: {
      // ASCII letters are characters of their own in UTF-8: the byte rule
      // holds, and only the cut must keep whole clusters.
      const std::size_t whole = grapheme::WholeClusterPrefix(text.data(), n, text.size());
      kernels.mixedCase(text, whole, out);
      return whole;
    }
    case CharacterForm::DoubleByte:
      break;
  }
  return MixedCaseOfPairs(page, text, limit, out);
}

std::size_t MixedCaseOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit) {
  if (page.form == CharacterForm::SingleByte)
    return kernels.mixedCaseOfTerminated(text, limit, out);
  // A character that starts within the room ends within 3 bytes past it,
  // and the one after it says whether a UTF-8 cluster ends there; in plain
  // ASCII, every character is a byte (and only CR LF a cluster of two).
  bool ascii = false;
  const std::string_view start(text, kernels.textLengthOfAscii(text, limit + 4, ascii));
  if (ascii) {
    std::size_t n = start.size() < limit ? start.size() : limit;
    if (page.form == CharacterForm::Utf8)
      n = grapheme::WholeClusterPrefix(start.data(), n, start.size());
    kernels.mixedCase(start, n, out);
    return n;
  }
  return MixedCaseInCodePage(kernels, page, start, out, limit);
}

std::size_t LeetInCodePage(const KernelSet& kernels, const CodePage& page, std::string_view text,
                           char* out, std::size_t limit) {
  if (page.form == CharacterForm::SingleByte) return kernels.leet(text, out, limit, page.u);
  if (page.form == CharacterForm::Utf8) return LeetOfGraphemes(kernels, page, text, out, limit);
  return LeetByCharacters(kernels, page, text, out, limit);
}

std::size_t BackwardsInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, bool ascii, char* out, std::size_t limit) {
  const std::size_t n = text.size() < limit ? text.size() : limit;
  const bool utf8 = page.form == CharacterForm::Utf8;
  // Plain ASCII is single characters and no marks in every code page, but
  // for UTF-8's CR LF, one cluster (the byte before the written ones too).
  if (page.plainBytes ||
      (ascii && !(utf8 && HoldsCrLf(text.data() + text.size() - n - (n < text.size()),
                                    n + (n < text.size()))))) {
    kernels.backwards(text, n, out);
    return n;
  }
  if (page.form == CharacterForm::DoubleByte) return BackwardsOfPairs(page, text, out, limit);
  if (utf8) return BackwardsOfGraphemes(text, out, limit);
  return BackwardsOfClusters(page, text, text.size(), out, 0, limit);
}

}  // namespace kwirlax::detail
