// The double-byte code pages' writers byte by byte. Compiled for any
// processor, as the other byte-by-byte kernels.
#include "transform/scalar/pairs.h"

#include "transform/ascii.h"
#include "transform/characters.h"
#include "transform/leet_table.h"

namespace kwirlax::detail::scalar {

std::size_t MixedCaseOfPairsFrom(const CodePage& page, std::string_view text, PairsAt at,
                                 std::size_t limit, char* out, unsigned parity) {
  const Byte* const bytes = BytesOf(text.data());
  std::size_t i = at.i;
  if (at.trail && i < text.size()) {
    out[i] = text[i];
    ++i;
  }
  const std::size_t size = text.size();
  const std::size_t end = limit < size ? limit : size;
  while (i < end) {
    const Byte byte = bytes[i];
    if (page.IsLead(byte) && i + 1 < size) {
      if (i + 1 == limit) break;  // the pair does not fit
      out[i] = text[i];
      out[i + 1] = text[i + 1];
      i += 2;
      continue;
    }
    // A letter is lower case where its case bit (0x20) is set.
    const auto letter = static_cast<unsigned>(IsAsciiLetter(byte));
    parity ^= letter;
    out[i] = static_cast<char>(byte - (byte & ((letter & parity) << 5)));
    ++i;
  }
  return i;
}

std::size_t MixedCaseOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit) {
  return MixedCaseOfPairsFrom(page, text, {0, false}, limit, out, 0);
}

std::size_t LeetOfPairsFrom(const CodePage& page, std::string_view text, PairsAt at,
                            unsigned char before, char* out, std::size_t pos, std::size_t limit) {
  const Byte* const bytes = BytesOf(text.data());
  std::size_t i = at.i;
  if (at.trail && i < text.size() && pos < limit) {
    out[pos++] = text[i++];
    before = 0x80;
  }
  while (i < text.size() && pos < limit) {
    const Byte byte = bytes[i];
    if (pairs::Next(page, bytes, i, text.size()) == 2) {
      if (limit - pos < 2) break;
      out[pos] = text[i];
      out[pos + 1] = text[i + 1];
      pos += 2;
      i += 2;
      before = 0x80;
      continue;
    }
    const leet::Entry& entry = leet::EntryFor(page.u, before == ' ', byte);
    const std::size_t room = limit - pos;
    const std::size_t length = entry.length < room ? entry.length : room;
    for (std::size_t k = 0; k < length; ++k) out[pos + k] = entry.bytes[k];
    pos += length;
    ++i;
    before = byte;
  }
  return pos;
}

std::size_t LeetOfPairs(const CodePage& page, std::string_view text, std::size_t from, char* out,
                        std::size_t pos, std::size_t limit) {
  const Byte before = from == 0 ? ' ' : BytesOf(text.data())[from - 1];
  return LeetOfPairsFrom(page, text, {from, false}, before, out, pos, limit);
}

// Its characters can only be told apart from the front, so they are walked
// forwards and each is written where it lands in the reversed text. Only
// those that land within the limit are written: the walk starts where the
// first of them may start, after the last byte before that place that is no
// lead byte (pairs::Resync). The bytes from there on are lead bytes, each
// the first of a pair, so the first character within the limit starts
// there or a byte on, by the parity of their count (a lead byte that ends
// the text is alone).
std::size_t BackwardsOfPairsStart(const CodePage& page, std::string_view text, std::size_t limit) {
  const std::size_t size = text.size();
  const std::size_t first = size > limit ? size - limit : 0;
  return BackwardsOfPairsStartAfter(text, first, pairs::Resync(page, BytesOf(text.data()), first));
}

void BackwardsOfPairsFrom(const CodePage& page, std::string_view text, std::size_t i, char* out) {
  const Byte* const bytes = BytesOf(text.data());
  const std::size_t size = text.size();
  while (i + 1 < size) {
    if (page.IsLead(bytes[i])) {
      out[size - i - 2] = text[i];
      out[size - i - 1] = text[i + 1];
      i += 2;
    } else {
      out[size - i - 1] = text[i];
      ++i;
    }
  }
  // The last byte, a character of its own.
  if (i < size) out[0] = text[i];
}

std::size_t BackwardsOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit) {
  const std::size_t i = BackwardsOfPairsStart(page, text, limit);
  BackwardsOfPairsFrom(page, text, i, out);
  return text.size() - i;
}

}  // namespace kwirlax::detail::scalar
