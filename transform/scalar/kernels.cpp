// The byte-by-byte kernels. Compiled for any processor: the 32-bit DLL runs
// them on one without SSE2.
#include "transform/scalar/kernels.h"

#include <algorithm>

#include "transform/ascii.h"
#include "transform/leet_table.h"

namespace kwirlax::detail::scalar {

unsigned MixedCaseFrom(std::string_view text, std::size_t from, std::size_t n, char* out,
                       unsigned parity) {
  // Parity of the letters seen so far: a lower-case letter is capitalised
  // when the letters up to and including it are odd in number.
  for (std::size_t i = from; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    parity ^= static_cast<unsigned>(IsAsciiLetter(byte));
    out[i] = static_cast<char>(byte - ((IsAsciiLower(byte) & parity) << 5));
  }
  return parity;
}

std::size_t MixedCaseOfTerminatedFrom(const char* text, std::size_t from, std::size_t bound,
                                      char* out, unsigned& parity) {
  std::size_t i = from;
  for (; i < bound && text[i] != '\0'; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    parity ^= static_cast<unsigned>(IsAsciiLetter(byte));
    out[i] = static_cast<char>(byte - ((IsAsciiLower(byte) & parity) << 5));
  }
  return i;
}

namespace {

// One loop for each form: the table's own, the fastest, and every other.
template <bool kTableForm>
std::size_t LeetIn(std::string_view text, std::size_t from, char* out, std::size_t pos,
                   std::size_t limit, leet::UForm form) {
  for (std::size_t i = from; i < text.size() && pos < limit; ++i) {
    const bool afterSpace = i == 0 || text[i - 1] == ' ';
    const auto byte = static_cast<unsigned char>(text[i]);
    const leet::Entry& entry = kTableForm ? leet::runTimeTables.table.entries[afterSpace][byte]
                                          : leet::EntryFor(form, afterSpace, byte);
    // UTF-8's "û" is one character of two bytes: whole or not at all.
    if (!kTableForm && form == leet::UForm::Utf8Circumflex && leet::IsU(byte) &&
        entry.length > limit - pos) {
      return pos;
    }
    const std::size_t length = std::min<std::size_t>(entry.length, limit - pos);
    for (std::size_t k = 0; k < length; ++k) out[pos + k] = entry.bytes[k];
    pos += length;
  }
  return pos;
}

}  // namespace

std::size_t LeetFrom(std::string_view text, std::size_t from, char* out, std::size_t pos,
                     std::size_t limit, leet::UForm form) {
  if (form == leet::UForm::Circumflex) return LeetIn<true>(text, from, out, pos, limit, form);
  return LeetIn<false>(text, from, out, pos, limit, form);
}

// Out of line: each vector path's fit ends here, and one copy serves them.
// UTF-8's u is one byte longer than the table's.
static_assert(leet::kUEntries[static_cast<int>(leet::UForm::Utf8Circumflex)][0].length ==
                  leet::kTable.entries[0][unsigned{'u'}].length + 1,
              "UTF-8's u is the table's and one byte more");
__attribute__((noinline)) std::size_t LeetFitFrom(std::string_view text, std::size_t from,
                                                  std::size_t limit, leet::UForm form,
                                                  std::size_t& size) {
  const unsigned longerU = form == leet::UForm::Utf8Circumflex ? 1 : 0;
  const leet::Entry(&entries)[2][256] = leet::runTimeTables.table.entries;
  // The room left, counted down, and whether the byte before is a space,
  // carried from one byte to the next: the loop keeps both in registers.
  std::size_t room = limit - size;
  bool afterSpace = from == 0 || text[from - 1] == ' ';
  std::size_t i = from;
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = entries[afterSpace][byte].length + (longerU & leet::IsU(byte));
    if (length > room) break;
    room -= length;
    afterSpace = byte == ' ';
  }
  size = limit - room;
  return i;
}

void BackwardsFrom(std::string_view text, std::size_t from, std::size_t n, char* out) {
  for (std::size_t j = from; j < n; ++j) out[j] = text[text.size() - 1 - j];
}

std::size_t TextLength(const char* text, std::size_t bound) {
  std::size_t length = 0;
  while (length < bound && text[length] != '\0') ++length;
  return length;
}

void MixedCase(std::string_view text, std::size_t n, char* out) {
  MixedCaseFrom(text, 0, n, out, 0);
}

std::size_t MixedCaseOfTerminated(const char* text, std::size_t bound, char* out) {
  unsigned parity = 0;
  return MixedCaseOfTerminatedFrom(text, 0, bound, out, parity);
}

std::size_t Leet(std::string_view text, char* out, std::size_t limit, leet::UForm form) {
  return LeetFrom(text, 0, out, 0, limit, form);
}

std::size_t LeetFit(std::string_view text, std::size_t limit, leet::UForm form, std::size_t& size) {
  size = 0;
  return LeetFitFrom(text, 0, limit, form, size);
}

void Backwards(std::string_view text, std::size_t n, char* out) { BackwardsFrom(text, 0, n, out); }

std::size_t NoMarksBlocks(const CodePage&, std::string_view text, char*, std::size_t,
                          std::size_t& rest) {
  rest = text.size();
  return 0;
}

std::size_t NoUtf8Blocks(const char*, std::size_t, std::size_t from, char*) { return from; }

std::size_t AsciiPrefix(const char* text, std::size_t n) {
  std::size_t i = 0;
  while (i < n && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

std::size_t TextLengthOfAscii(const char* text, std::size_t bound, bool& ascii, bool seeCr) {
  std::size_t length = 0;
  unsigned seen = 0;
  for (; length < bound && text[length] != '\0'; ++length) {
    const auto byte = static_cast<unsigned char>(text[length]);
    seen |= byte | static_cast<unsigned>(seeCr && byte == '\r') << 7;
  }
  ascii = seen < 0x80;
  return length;
}

}  // namespace kwirlax::detail::scalar
