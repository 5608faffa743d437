// The UTF-8 writers that keep extended grapheme clusters whole. A cluster's
// end can only be found from its start, so backwards walks the text forwards
// by clusters and writes each where it lands in the reversed text; leet
// writes on the byte kernels what surely fits, then cluster by cluster up to
// the limit.
#include "transform/grapheme_writers.h"

#include <cstdint>
#include <cstring>

#include "transform/grapheme.h"
#include "transform/leet_table.h"

namespace kwirlax::detail {
namespace {

using grapheme::Property;

inline unsigned char ByteAt(const char* text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// Whether a character of the property joins one of the property Other
// before it: the marks and ZWJ, that join anything but controls.
constexpr bool JoinsAnything(Property p) {
  return p == grapheme::kExtend || p == grapheme::kZwj || p == grapheme::kSpacingMark;
}

// What leet writes for the character at text[k] of text[0, end): an ASCII
// byte's replacement, or any other character as it is.
struct LeetPiece {
  const char* bytes;
  std::size_t length;
  std::size_t read;  // the character's bytes
};

__attribute__((noinline)) LeetPiece LeetPieceAt(const CodePage& page, const char* text,
                                                std::size_t k, std::size_t end) {
  const unsigned char byte = ByteAt(text, k);
  if (byte >= 0x80) {
    const std::size_t length = utf8::Next(BytesOf(text), k, end);
    return {text + k, length, length};
  }
  const leet::Entry& entry = leet::EntryFor(page.u, k == 0 || text[k - 1] == ' ', byte);
  return {entry.bytes, entry.length, 1};
}

// Where the leet text of text reaches written bytes: the text byte after the
// last one whose replacement was written whole, and whether a replacement
// goes on past them.
struct LeetStop {
  std::size_t next;
  bool insideReplacement;
};

__attribute__((noinline)) LeetStop LeetStopAt(const CodePage& page, std::string_view text,
                                              std::size_t written) {
  std::size_t size = 0, i = 0;
  while (i < text.size() && size < written) {
    const LeetPiece piece = LeetPieceAt(page, text.data(), i, text.size());
    size += piece.length;
    i += piece.read;
  }
  return {i, size > written};
}

// Nonzero when a CR is among the 4 bytes at p (or, now and then, when none
// is, for a byte above 0x0D + 0x80 after one).
__attribute__((always_inline)) inline std::uint32_t CrsIn(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  const std::uint32_t x = word ^ 0x0D0D0D0Du;
  return (x - 0x01010101u) & ~x & 0x80808080u;
}

}  // namespace

bool HoldsCrLf(const char* text, std::size_t size) {
  // Eight bytes at a time where they hold no CR: a CR among the bytes of a
  // word shows as a zero byte of the word xor CRs, which (x - 0x01..) & ~x
  // & 0x80.. finds. Elsewhere a byte at a time.
  for (std::size_t i = 0; i + 1 < size; ++i) {
    if (i % 8 == 0 && i + 8 <= size && (CrsIn(text + i) | CrsIn(text + i + 4)) == 0) {
      i += 7;
      continue;
    }
    if (text[i] == '\r' && text[i + 1] == '\n') return true;
  }
  return false;
}

std::size_t BackwardsOfGraphemes(std::string_view text, char* out, std::size_t limit) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  // The clusters that start at or after first land within the limit; the
  // walk starts at a boundary before it that needs nothing before it.
  const std::size_t first = size > limit ? size - limit : 0;
  grapheme::ClusterWalk walk =
      grapheme::WalkFrom(bytes, grapheme::SureBoundaryAtOrBefore(bytes, first, size), size);
  while (walk.start < first) grapheme::NextCluster(bytes, size, walk);
  const std::size_t written = size - walk.start;
  grapheme::WriteClustersReversed(bytes, walk.start, size, out);
  return written;
}

namespace {

// The text that a leet kernel takes whole from a start that is a sure
// cluster boundary: its output, at most 4 bytes a byte, must fit the room,
// and it ends at a sure boundary too, where the kernel may start again (a
// kernel takes its text's start as one after a space, so an f there needs a
// space before it). What the kernel writes of text[from, end) is then the
// whole leet text of those bytes, and ends where its clusters end: leet
// replaces ASCII by ASCII and copies every other character, so that
// the sure boundary of the text is one of the leet text too. Returns from
// when no such text is worth a call.
std::size_t KernelRunEnd(const char* bytes, std::size_t from, std::size_t size, std::size_t room) {
  constexpr std::size_t kShortestRun = 16;
  const std::size_t most = room / leet::kLongestReplacement;
  if (size - from <= most) return size;
  if (most < kShortestRun) return from;
  std::size_t end = grapheme::SureBoundaryAtOrBefore(bytes, from + most, size);
  while (end > from && (bytes[end] | 0x20) == 'f' && bytes[end - 1] != ' ') {
    end = grapheme::SureBoundaryAtOrBefore(bytes, end - 1, size);
  }
  return end > from ? end : from;
}

}  // namespace

std::size_t LeetOfGraphemes(const KernelSet& kernels, const CodePage& page, std::string_view text,
                            char* out, std::size_t limit) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  // The kernels take the plain ASCII start, but for its last byte when a
  // mark or ZWJ joins that: its cluster goes with the rest.
  std::size_t ascii = kernels.asciiPrefix(bytes, size);
  if (ascii > 0 && ascii < size &&
      grapheme::CharacterAt(bytes, ascii - 1, size).property == grapheme::kOther &&
      JoinsAnything(grapheme::CharacterAt(bytes, ascii, size).property)) {
    --ascii;
  }
  const std::string_view start(bytes, ascii);
  std::size_t pos = kernels.leet(start, out, limit, page.u);
  if (pos == limit || (limit - pos == 1 && LeetStopAt(page, start, pos).next < ascii)) {
    // The kernel stopped: what it wrote is ASCII and "û", which nothing
    // joins but an LF after a CR.
    if (pos == 0 || out[pos - 1] != '\r') return pos;
    const LeetStop stop = LeetStopAt(page, start, pos);
    return !stop.insideReplacement && stop.next < size && bytes[stop.next] == '\n' ? pos - 1 : pos;
  }
  // Then the kernels take what surely fits, in runs that each take at most
  // a quarter of the room left, so that all but the last few bytes before
  // the limit are written on them; the rest goes cluster by cluster, which
  // keeps the cut's clusters whole. The ASCII start ends at a sure boundary;
  // a run starts there unless an f there has no space before it.
  std::size_t from = ascii;
  const bool fAfterLetter =
      from > 0 && from < size && (ByteAt(bytes, from) | 0x20) == 'f' && bytes[from - 1] != ' ';
  while (!fAfterLetter && from < size) {
    const std::size_t end = KernelRunEnd(bytes, from, size, limit - pos);
    if (end == from) break;
    pos += kernels.leet(std::string_view(bytes + from, end - from), out + pos, limit - pos, page.u);
    from = end;
    if (from == size) return pos;
  }
  grapheme::ClusterWalk walk = grapheme::WalkFrom(bytes, from, size);
  while (walk.start < size && pos < limit) {
    std::size_t i = walk.start;
    // A run of ASCII, each byte but CR and the run's last a cluster of its
    // own (as backwards has it), and so is each byte of its leet text, but
    // for UTF-8's "û", one character.
    if (ByteAt(bytes, i) < 0x80) {
      for (; i + 1 < size && bytes[i] != '\r' && ByteAt(bytes, i + 1) < 0x80; ++i) {
        const LeetPiece piece = LeetPieceAt(page, bytes, i, size);
        if (piece.length > limit - pos) {
          if (ByteAt(piece.bytes, 0) >= 0x80) return pos;
          std::memcpy(out + pos, piece.bytes, limit - pos);
          return limit;
        }
        std::memcpy(out + pos, piece.bytes, piece.length);
        pos += piece.length;
      }
      if (i != walk.start) {
        walk = grapheme::WalkFrom(bytes, i, size);
        continue;
      }
    }
    const std::size_t end = grapheme::NextCluster(bytes, size, walk);
    // Its size, unless it fits whatever it is: no character's leet text is
    // longer than 4 bytes a byte of it.
    std::size_t leetSize = 0;
    for (std::size_t k = i; k < end && 4 * (end - i) > limit - pos;) {
      const LeetPiece piece = LeetPieceAt(page, bytes, k, end);
      leetSize += piece.length;
      k += piece.read;
    }
    if (leetSize > limit - pos) {
      // As much of it as is whole clusters of the leet text: a replacement
      // of more than one ASCII byte (of the one letter a cluster may hold,
      // after a Prepend) is a cluster a byte but for its last, which takes
      // the marks after it; its first takes what comes before it.
      std::size_t k = i;
      while (k < end && ByteAt(bytes, k) >= 0x80) k += LeetPieceAt(page, bytes, k, end).read;
      if (k == end) return pos;
      const LeetPiece letter = LeetPieceAt(page, bytes, k, end);
      if (letter.length < 2 || ByteAt(letter.bytes, 0) >= 0x80 || k - i + 1 > limit - pos) {
        return pos;  // UTF-8's "û" is one character
      }
      std::memcpy(out + pos, bytes + i, k - i);
      pos += k - i;
      for (std::size_t b = 0; b + 1 < letter.length && pos < limit; ++b)
        out[pos++] = letter.bytes[b];
      return pos;
    }
    for (; i < end;) {
      const LeetPiece piece = LeetPieceAt(page, bytes, i, end);
      std::memcpy(out + pos, piece.bytes, piece.length);
      pos += piece.length;
      i += piece.read;
    }
  }
  return pos;
}

}  // namespace kwirlax::detail
