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
#include "transform/grapheme_writers.h"
#include "transform/leet_table.h"

namespace kwirlax::detail {

// A plain ASCII start shorter than this goes to the kernel of pairs with the
// rest: the byte kernel's end, byte by byte, costs more than its wider
// blocks save there.
constexpr std::size_t kShortestAsciiStartForTheByteKernel = 512;

std::size_t LeetByCharacters(const KernelSet& kernels, const CodePage& page, std::string_view text,
                             char* out, std::size_t limit) {
  const std::size_t ascii = kernels.asciiPrefix(text.data(), text.size());
  if (ascii < text.size() && ascii < kShortestAsciiStartForTheByteKernel)
    return kernels.leetOfPairs(page, text, 0, out, 0, limit);
  const std::size_t pos = kernels.leet(std::string_view(text.data(), ascii), out, limit, page.u);
  if (ascii == text.size() || pos == limit) return pos;
  return kernels.leetOfPairs(page, text, ascii, out, pos, limit);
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

namespace {

using Form = CharacterForm;

constexpr std::size_t Smaller(std::size_t a, std::size_t b) { return a < b ? a : b; }

// The start of a NUL-terminated text that a cut at limit needs: up to its
// NUL or limit bytes, and past them the rest of a character open at limit
// (characters.h, TerminatedTextEnd).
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

// Backwards in UTF-8 of a text known to be plain ASCII or not: the byte
// kernel where every byte is a cluster of its own, which in plain ASCII
// holds but for CR LF (among the bytes written, and the one before them);
// mayHoldCr: whether the pass that said it is plain ASCII let CR through.
std::size_t BackwardsOfUtf8(const KernelSet& kernels, std::string_view text, bool ascii,
                            bool mayHoldCr, char* out, std::size_t limit) {
  const std::size_t n = Smaller(text.size(), limit);
  const std::size_t from = text.size() - n - (n < text.size() ? 1 : 0);
  if (ascii && !(mayHoldCr && HoldsCrLf(text.data() + from, text.size() - from))) {
    kernels.backwards(text, n, out);
    return n;
  }
  return BackwardsOfGraphemes(kernels, text, out, limit);
}

// Plain ASCII is single characters and no mark in every code page.
bool IsPlainAscii(const KernelSet& kernels, std::string_view text) {
  return kernels.asciiPrefix(text.data(), text.size()) == text.size();
}

// Blocks from the end while they hold whole units that the kernel takes,
// then the loop on the text before them, whose end starts a unit.
std::size_t BackwardsOfMarks(const KernelSet& kernels, const CodePage& page, std::string_view text,
                             char* out, std::size_t limit) {
  std::size_t rest = text.size();
  const std::size_t pos = kernels.marksBackwards(page, text, out, limit, rest);
  return pos + BackwardsOfClusters<Form::SingleByteWithMarks>(
                   page, std::string_view(text.data(), rest), out + pos, limit - pos);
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
  std::size_t n = 0;
  switch (page.form) {
    case Form::SingleByte:
    case Form::SingleByteWithMarks:
      n = kernels.mixedCaseOfTerminated(text, limit, out);
      break;
    case Form::DoubleByte:
      // Its kernel takes a block of plain ASCII as the byte kernel does.
      n = kernels.mixedCaseOfPairs(
          page, TerminatedStart<Form::DoubleByte>(kernels, page, text, limit), out, limit);
      break;
    case Form::Utf8:
      // Plain ASCII too is cut by clusters (CR LF, or a mark after the
      // limit that joins the letter before it).
      n = MixedCaseOfUtf8(kernels, page, TerminatedStart<Form::Utf8>(kernels, page, text, limit),
                          out, limit);
      break;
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
      n = LeetByCharacters(kernels, page, text, out, limit);
      break;
    case Form::Utf8:
      n = LeetOfGraphemes(kernels, page, text, out, limit);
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
      n = LeetOfGraphemes(kernels, page, TerminatedStart<Form::Utf8>(kernels, page, text, limit),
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
      return BackwardsOfMarks(kernels, page, text, out, limit);
    case Form::DoubleByte:
      if (IsPlainAscii(kernels, text)) break;
      return kernels.backwardsOfPairs(page, text, out, limit);
    case Form::Utf8:
      return BackwardsOfUtf8(kernels, text, IsPlainAscii(kernels, text), true, out, limit);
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
      whole = std::string_view(text, kernels.textLengthOfAscii(text, SIZE_MAX, ascii, false));
      if (ascii) break;
      return BackwardsOfMarks(kernels, page, whole, out, limit);
    case Form::DoubleByte:
      // Its kernel takes a block of plain ASCII as the byte kernel does.
      whole = std::string_view(text, kernels.textLength(text, SIZE_MAX));
      return kernels.backwardsOfPairs(page, whole, out, limit);
    case Form::Utf8:
      // A text with a CR is not plain ASCII to that pass.
      whole = std::string_view(text, kernels.textLengthOfAscii(text, SIZE_MAX, ascii, true));
      return BackwardsOfUtf8(kernels, whole, ascii, false, out, limit);
  }
  return BackwardsOfBytes(kernels, whole, out, limit);
}

}  // namespace kwirlax::detail
