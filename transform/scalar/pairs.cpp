// The double-byte code pages' writers byte by byte. Compiled for any
// processor, as the other byte-by-byte kernels.
#include "transform/scalar/pairs.h"

#include <cstring>

#include "transform/ascii.h"
#include "transform/leet_table.h"

namespace kwirlax::detail::scalar {
namespace {

inline unsigned char ByteAt(const char* text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

}  // namespace

std::size_t MixedCaseOfPairsFrom(const CodePage& page, std::string_view text, PairsAt at,
                                 std::size_t limit, char* out, unsigned parity) {
  std::size_t i = at.i;
  if (at.trail && i < text.size()) {
    out[i] = text[i];
    ++i;
  }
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

std::size_t MixedCaseOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit) {
  return MixedCaseOfPairsFrom(page, text, {0, false}, limit, out, 0);
}

std::size_t LeetOfPairsFrom(const CodePage& page, std::string_view text, PairsAt at,
                            unsigned char before, char* out, std::size_t pos, std::size_t limit) {
  std::size_t i = at.i;
  if (at.trail && i < text.size() && pos < limit) {
    out[pos++] = text[i++];
    before = 0x80;
  }
  while (i < text.size() && pos < limit) {
    const unsigned char byte = ByteAt(text.data(), i);
    if (page.IsLead(byte) && i + 1 < text.size()) {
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
  const unsigned char before = from == 0 ? ' ' : ByteAt(text.data(), from - 1);
  return LeetOfPairsFrom(page, text, {from, false}, before, out, pos, limit);
}

// Its characters can only be told apart from the front, so they are walked
// forwards and each is written where it lands in the reversed text. Only
// those that land within the limit are written: the walk starts where the
// first of them may start. A byte that is no lead byte ends a character,
// whatever came before it, so the walk starts after the last such byte
// before that place (or at the text's start): in text whose bytes are all
// lead bytes, such as Chinese, that goes back to its last ASCII byte.
std::size_t BackwardsOfPairsStart(const CodePage& page, std::string_view text, std::size_t limit) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  const std::size_t first = size > limit ? size - limit : 0;
  std::size_t i = first;
  while (i > 0 && page.IsLead(ByteAt(bytes, i - 1))) --i;
  // On to the first character that lands within the limit.
  while (i < first) i += page.IsLead(ByteAt(bytes, i)) && i + 1 < size ? 2 : 1;
  return i;
}

void BackwardsOfPairsFrom(const CodePage& page, std::string_view text, std::size_t i, char* out) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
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
}

std::size_t BackwardsOfPairs(const CodePage& page, std::string_view text, char* out,
                             std::size_t limit) {
  const std::size_t i = BackwardsOfPairsStart(page, text, limit);
  BackwardsOfPairsFrom(page, text, i, out);
  return text.size() - i;
}

}  // namespace kwirlax::detail::scalar
