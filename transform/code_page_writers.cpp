// The writers in the code pages whose characters are not all single bytes of
// their own. A plain ASCII byte is a character of its own, and no mark, in
// every code page, so the byte kernels take a text that is plain ASCII
// throughout (the pass that finds its end says so) and the plain ASCII
// start of a leet text. A double-byte code page has kernels of its own on
// each path; the rest goes character by character, as characters.h tells
// them apart, and a character is written whole or not at all.
#include "transform/code_page_writers.h"

#include <cstring>

#include "transform/ascii.h"
#include "transform/leet_table.h"

namespace kwirlax::detail {
namespace {

// Leet character by character from i, which starts a character after a
// single byte (or the text's start), the output at pos: an ASCII byte as the
// byte kernels write it, any other character copied whole while it fits.
// Only a space of its own counts as one for the f rule: in a double-byte
// code page a pair may end in 0x20.
std::size_t LeetOfCharacters(const CodePage& page, std::string_view text, std::size_t i, char* out,
                             std::size_t pos, std::size_t limit) {
  const Byte* const bytes = BytesOf(text.data());
  bool afterSpace = i == 0 || text[i - 1] == ' ';
  while (i < text.size() && pos < limit) {
    const Byte byte = bytes[i];
    if (IsAscii(byte)) {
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
    // Pairs or UTF-8, the only forms that come here.
    const std::size_t length = page.form == CharacterForm::Utf8
                                   ? utf8::Next(bytes, i, text.size())
                                   : pairs::Next(page, bytes, i, text.size());
    if (length > limit - pos) break;
    for (std::size_t k = 0; k < length; ++k) out[pos + k] = text[i + k];
    pos += length;
    i += length;
  }
  return pos;
}

}  // namespace

std::size_t LeetByCharacters(const KernelSet& kernels, const CodePage& page, std::string_view text,
                             char* out, std::size_t limit) {
  const std::size_t ascii = kernels.asciiPrefix(text.data(), text.size());
  const std::size_t pos = kernels.leet(std::string_view(text.data(), ascii), out, limit, page.u);
  if (ascii == text.size() || pos == limit) return pos;
  if (page.u == leet::UForm::Utf8Circumflex && limit - pos == 1) {
    // The kernel stops before a "û" that does not fit: then it has written
    // less than the start's whole leet text, and nothing may follow.
    std::size_t whole = leet::SizeFrom(std::string_view(text.data(), ascii));
    for (std::size_t k = 0; k < ascii; ++k) whole += leet::IsU(BytesOf(text.data())[k]) ? 1 : 0;
    if (whole != pos) return pos;
  }
  if (page.form == CharacterForm::DoubleByte)
    return kernels.leetOfPairs(page, text, ascii, out, pos, limit);
  return LeetOfCharacters(page, text, ascii, out, pos, limit);
}

template <CharacterForm kForm>
std::size_t BackwardsOfClusters(const CodePage& page, std::string_view text, char* out,
                                std::size_t limit) {
  const Byte* const bytes = BytesOf(text.data());
  std::size_t p = text.size();
  std::size_t pos = 0;
  while (p > 0 && pos < limit) {
    if (IsAscii(bytes[p - 1])) {
      // ASCII: a character of its own and no mark.
      out[pos++] = text[--p];
      continue;
    }
    const std::size_t start = ClusterStart<kForm>(page, bytes, p);
    const std::size_t size = p - start;
    const std::size_t room = limit - pos;
    const std::size_t kept =
        size <= room ? size : Cut<kForm>(page, bytes + start, room, size, false);
    std::memcpy(out + pos, text.data() + start, kept);
    pos += kept;
    if (kept < size) break;
    p = start;
  }
  return pos;
}

template std::size_t BackwardsOfClusters<CharacterForm::SingleByteWithMarks>(const CodePage&,
                                                                             std::string_view,
                                                                             char*, std::size_t);
template std::size_t BackwardsOfClusters<CharacterForm::Utf8>(const CodePage&, std::string_view,
                                                              char*, std::size_t);

namespace {

using Form = CharacterForm;

constexpr std::size_t Smaller(std::size_t a, std::size_t b) { return a < b ? a : b; }

// The start of a NUL-terminated text that a cut at limit needs: up to its
// NUL or limit bytes, and past them the rest of a character open at limit
// (characters.h, TerminatedTextEnd). ascii: as TextLengthOfAscii gives it.
template <Form kForm>
std::string_view TerminatedStart(const KernelSet& kernels, const CodePage& page, const char* text,
                                 std::size_t limit, bool& ascii) {
  std::size_t length = kernels.textLengthOfAscii(text, limit, ascii);
  if (length == limit && !ascii) length = TerminatedTextEnd<kForm>(page, BytesOf(text), limit);
  return {text, length};
}

template <Form kForm>
std::string_view TerminatedStart(const KernelSet& kernels, const CodePage& page, const char* text,
                                 std::size_t limit) {
  std::size_t length = kernels.textLength(text, limit);
  if (length == limit) length = TerminatedTextEnd<kForm>(page, BytesOf(text), limit);
  return {text, length};
}

// Mixed case of a text whose cut is known: the byte rule holds in UTF-8,
// whose ASCII letters are characters of their own.
std::size_t MixedCaseOfUtf8(const KernelSet& kernels, const CodePage& page, std::string_view text,
                            char* out, std::size_t limit) {
  const std::size_t n = Smaller(text.size(), limit);
  const std::size_t whole = Cut<Form::Utf8>(page, BytesOf(text.data()), n, text.size(), false);
  kernels.mixedCase(text, whole, out);
  return whole;
}

std::size_t MixedCaseOfAscii(const KernelSet& kernels, std::string_view text, char* out,
                             std::size_t limit) {
  const std::size_t n = Smaller(text.size(), limit);
  kernels.mixedCase(text, n, out);
  return n;
}

std::size_t BackwardsOfBytes(const KernelSet& kernels, std::string_view text, char* out,
                             std::size_t limit) {
  const std::size_t n = Smaller(text.size(), limit);
  kernels.backwards(text, n, out);
  return n;
}

// Plain ASCII is single characters and no mark in every code page.
bool IsPlainAscii(const KernelSet& kernels, std::string_view text) {
  return kernels.asciiPrefix(text.data(), text.size()) == text.size();
}

}  // namespace

std::size_t MixedCaseInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, char* out, std::size_t limit) {
  std::size_t n = 0;
  switch (page.form) {
    case Form::SingleByte:
    case Form::SingleByteWithMarks:
      n = MixedCaseOfAscii(kernels, text, out, limit);
      break;
    case Form::DoubleByte:
      n = kernels.mixedCaseOfPairs(page, text, out, limit);
      break;
    case Form::Utf8:
      n = MixedCaseOfUtf8(kernels, page, text, out, limit);
      break;
  }
  return n;
}

std::size_t MixedCaseOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit) {
  bool ascii = false;
  std::size_t n = 0;
  switch (page.form) {
    case Form::SingleByte:
    case Form::SingleByteWithMarks:
      n = kernels.mixedCaseOfTerminated(text, limit, out);
      break;
    case Form::DoubleByte: {
      const std::string_view start =
          TerminatedStart<Form::DoubleByte>(kernels, page, text, limit, ascii);
      n = ascii ? MixedCaseOfAscii(kernels, start, out, limit)
                : kernels.mixedCaseOfPairs(page, start, out, limit);
      break;
    }
    case Form::Utf8: {
      const std::string_view start = TerminatedStart<Form::Utf8>(kernels, page, text, limit, ascii);
      n = ascii ? MixedCaseOfAscii(kernels, start, out, limit)
                : MixedCaseOfUtf8(kernels, page, start, out, limit);
      break;
    }
  }
  return n;
}

std::size_t LeetInCodePage(const KernelSet& kernels, const CodePage& page, std::string_view text,
                           char* out, std::size_t limit) {
  std::size_t n = 0;
  switch (page.form) {
    case Form::SingleByte:
    case Form::SingleByteWithMarks:
      n = kernels.leet(text, out, limit, page.u);
      break;
    case Form::DoubleByte:
    case Form::Utf8:
      n = LeetByCharacters(kernels, page, text, out, limit);
      break;
  }
  return n;
}

// Each text byte gives at least one: no more of the text than the room can
// be written, and past it no more than the rest of a character open there.
std::size_t LeetOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                       const char* text, char* out, std::size_t limit) {
  std::size_t n = 0;
  switch (page.form) {
    case Form::SingleByte:
    case Form::SingleByteWithMarks:
      n = kernels.leet(std::string_view(text, kernels.textLength(text, limit)), out, limit, page.u);
      break;
    case Form::DoubleByte:
      n = LeetByCharacters(
          kernels, page, TerminatedStart<Form::DoubleByte>(kernels, page, text, limit), out, limit);
      break;
    case Form::Utf8:
      n = LeetByCharacters(kernels, page, TerminatedStart<Form::Utf8>(kernels, page, text, limit),
                           out, limit);
      break;
  }
  return n;
}

std::size_t BackwardsInCodePage(const KernelSet& kernels, const CodePage& page,
                                std::string_view text, char* out, std::size_t limit) {
  switch (page.form) {
    case Form::SingleByte:
      break;
    case Form::SingleByteWithMarks:
      if (IsPlainAscii(kernels, text)) break;
      return BackwardsOfClusters<Form::SingleByteWithMarks>(page, text, out, limit);
    case Form::DoubleByte:
      if (IsPlainAscii(kernels, text)) break;
      return kernels.backwardsOfPairs(page, text, out, limit);
    case Form::Utf8:
      if (IsPlainAscii(kernels, text)) break;
      return BackwardsOfClusters<Form::Utf8>(page, text, out, limit);
  }
  return BackwardsOfBytes(kernels, text, out, limit);
}

// The result starts with the text's last character: its end must be found,
// and in the same pass whether it is plain ASCII.
std::size_t BackwardsOfTerminatedInCodePage(const KernelSet& kernels, const CodePage& page,
                                            const char* text, char* out, std::size_t limit) {
  bool ascii = true;
  std::string_view whole;
  switch (page.form) {
    case Form::SingleByte:
      whole = std::string_view(text, kernels.textLength(text, SIZE_MAX));
      break;
    case Form::SingleByteWithMarks:
      whole = std::string_view(text, kernels.textLengthOfAscii(text, SIZE_MAX, ascii));
      if (ascii) break;
      return BackwardsOfClusters<Form::SingleByteWithMarks>(page, whole, out, limit);
    case Form::DoubleByte:
      whole = std::string_view(text, kernels.textLengthOfAscii(text, SIZE_MAX, ascii));
      if (ascii) break;
      return kernels.backwardsOfPairs(page, whole, out, limit);
    case Form::Utf8:
      whole = std::string_view(text, kernels.textLengthOfAscii(text, SIZE_MAX, ascii));
      if (ascii) break;
      return BackwardsOfClusters<Form::Utf8>(page, whole, out, limit);
  }
  return BackwardsOfBytes(kernels, whole, out, limit);
}

}  // namespace kwirlax::detail
