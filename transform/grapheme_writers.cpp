// The UTF-8 writers that keep extended grapheme clusters whole. A cluster's
// end can only be found from its start, so backwards walks the text forwards
// by clusters and writes each where it lands in the reversed text. Leet
// replaces ASCII by ASCII and copies every other character, so that it is
// the byte kernel's, cut where the leet text's clusters end.
#include "transform/grapheme_writers.h"

#include <cstdint>
#include <cstring>

#include "transform/grapheme.h"
#include "transform/leet_table.h"

namespace kwirlax::detail {
namespace {

inline unsigned char ByteAt(const char* text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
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

std::size_t BackwardsOfGraphemes(const KernelSet& kernels, std::string_view text, char* out,
                                 std::size_t limit) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  // The clusters that start at or after first land within the limit; the
  // walk starts at a boundary before it that needs nothing before it.
  const std::size_t first = size > limit ? size - limit : 0;
  grapheme::ClusterWalk walk =
      grapheme::WalkFrom(bytes, grapheme::SureBoundaryAtOrBefore(bytes, first, size), size);
  while (walk.start < first) grapheme::NextCluster(bytes, size, walk);
  const std::size_t written = size - walk.start;
  const std::size_t rest = kernels.utf8Backwards(bytes, walk.start, size, out);
  grapheme::WriteClustersReversed(bytes, walk.start, rest, out + (size - rest));
  return written;
}

namespace {

// What leet writes for text[k]: its entry, by the byte before.
const leet::Entry& LeetEntryAt(const CodePage& page, const char* text, std::size_t k) {
  return leet::EntryFor(page.u, k == 0 || text[k - 1] == ' ', ByteAt(text, k));
}

// Whether a replacement is more than one cluster of the leet text: ASCII
// bytes, each a cluster of its own but for the last, which takes the marks
// after it, and the first, which takes a Prepend before it. UTF-8's "û" is
// one character.
bool SplitsIntoClusters(const leet::Entry& entry) {
  return entry.length > 1 && ByteAt(entry.bytes, 0) < 0x80;
}

}  // namespace

std::size_t LeetOfGraphemes(const KernelSet& kernels, const CodePage& page, std::string_view text,
                            char* out, std::size_t limit) {
  const char* const bytes = text.data();
  // A text whose leet fits whatever it holds is written whole.
  if (text.size() <= limit / leet::kLongestReplacement) {
    return kernels.leet(text, out, limit, page.u);
  }
  // Where all the kernel can take and the byte after it are plain ASCII,
  // every byte of the leet text is a cluster of its own but for CR LF: the
  // kernel writes to the limit, and a CR that it ends on goes when an LF
  // follows it (the NUL takes its place).
  const std::size_t reach = text.size() < limit + 1 ? text.size() : limit + 1;
  if (kernels.asciiPrefix(bytes, reach) == reach) {
    const std::size_t pos = kernels.leet(text, out, limit, page.u);
    if (pos == 0 || out[pos - 1] != '\r') return pos;
    std::size_t size = 0;
    const std::size_t read = kernels.leetFit(text, pos, page.u, size);
    return read < text.size() && bytes[read] == '\n' ? pos - 1 : pos;
  }
  // Elsewhere where the cut goes is found before anything is written, so
  // that no byte past it is: the text whose whole replacements fit, then
  // back to where its leet text's clusters end, by the lengths of the bytes
  // left out. The kernel then writes exactly that.
  std::size_t size = 0;
  std::size_t end = kernels.leetFit(text, limit, page.u, size);
  if (end < text.size()) {
    const leet::Entry& next = LeetEntryAt(page, bytes, end);
    if (size < limit && SplitsIntoClusters(next)) {
      // As much of the replacement as fits: its bytes end clusters.
      ++end;
      size = limit;
    } else {
      // Back to the cluster's start, or into the one replacement that it
      // may hold (of its one letter, after a Prepend), to before its last
      // byte.
      const std::size_t cut = utf8::Cut(BytesOf(bytes), end, text.size(), false);
      while (end > cut) {
        const leet::Entry& entry = LeetEntryAt(page, bytes, --end);
        size -= entry.length;
        if (SplitsIntoClusters(entry)) {
          size += entry.length - 1u;
          ++end;
          break;
        }
      }
    }
  }
  return kernels.leet(std::string_view(bytes, end), out, size, page.u);
}

}  // namespace kwirlax::detail
