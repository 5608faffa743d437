// The writers in the code pages whose characters are not all single bytes of
// their own. A plain ASCII byte is a character of its own, and no mark, in
// every code page, so the byte kernels take a text that is plain ASCII
// throughout (the pass that finds its end says so) and the plain ASCII
// start of a leet text. A double-byte code page has kernels of its own; the
// rest goes character by character, and a character is written whole or not
// at all.
#include "transform/code_page_writers.h"

#include "transform/ascii.h"
#include "transform/leet_table.h"

namespace kwirlax::detail {
namespace {

inline unsigned char ByteAt(const char* text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// Where a UTF-8 text of at least n bytes (known to available) must be cut so
// that n bytes keep whole characters: n, or the start of the sequence that
// crosses n. Looks at most three bytes back and three on.
std::size_t WholeUtf8Before(const char* text, std::size_t n, std::size_t available) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (n >= available) return n;
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const std::size_t start = n - back;
    if (utf8::IsContinuation(bytes[start])) continue;
    const std::size_t length = utf8::SequenceLength(bytes + start, available - start);
    return length > back ? start : n;
  }
  return n;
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
  if (page.form == CharacterForm::DoubleByte)
    return kernels.leetOfPairs(page, text, ascii, out, pos, limit);
  return LeetOfCharacters(page, text, ascii, out, pos, limit);
}

// The start of the character that ends at end (end > 0).
std::size_t CharacterStartBefore(const CodePage& page, const char* text, std::size_t end) {
  if (page.form == CharacterForm::Utf8 && ByteAt(text, end - 1) >= 0x80) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t length = 2; length <= 4 && length <= end; ++length) {
      if (utf8::SequenceLength(bytes + end - length, length) == length) return end - length;
    }
  }
  return end - 1;
}

// Backwards by the characters that end at p, each with the marks that follow
// it, in a code page of marks or UTF-8: the marks stay after the character
// they follow. Returns the bytes written.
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
      // holds, and only the cut must keep whole characters.
      const std::size_t whole = WholeUtf8Before(text.data(), n, text.size());
      kernels.mixedCase(text, whole, out);
      return whole;
    }
    case CharacterForm::DoubleByte:
      break;
  }
  return kernels.mixedCaseOfPairs(page, text, out, limit);
}

std::size_t MixedCaseOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit) {
  if (page.form == CharacterForm::SingleByte)
    return kernels.mixedCaseOfTerminated(text, limit, out);
  // A character that starts within the room ends within 3 bytes past it; in
  // plain ASCII, every character is a byte.
  bool ascii = false;
  const std::string_view start(text, kernels.textLengthOfAscii(text, limit + 3, ascii));
  if (ascii) {
    const std::size_t n = start.size() < limit ? start.size() : limit;
    kernels.mixedCase(start, n, out);
    return n;
  }
  return MixedCaseInCodePage(kernels, page, start, out, limit);
}

std::size_t LeetInCodePage(const KernelSet& kernels, const CodePage& page, std::string_view text,
                           char* out, std::size_t limit) {
  if (page.form == CharacterForm::SingleByte) return kernels.leet(text, out, limit, page.u);
  return LeetByCharacters(kernels, page, text, out, limit);
}

std::size_t BackwardsInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, bool ascii, char* out, std::size_t limit) {
  const std::size_t n = text.size() < limit ? text.size() : limit;
  if (page.plainBytes || ascii) {
    // Plain ASCII is single characters and no marks in every code page.
    kernels.backwards(text, n, out);
    return n;
  }
  if (page.form == CharacterForm::DoubleByte)
    return kernels.backwardsOfPairs(page, text, out, limit);
  return BackwardsOfClusters(page, text, text.size(), out, 0, limit);
}

}  // namespace kwirlax::detail
