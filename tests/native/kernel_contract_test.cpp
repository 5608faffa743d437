// Every path of the kernels held to the contract of a write into a host's
// buffer: exactly the start of the plain model's result that fits, one NUL,
// and no other byte written, before the start or however far past the NUL;
// texts of every length up to past the widest blocks and a few of several
// KiB, at every capacity up to past the widest block's room and at large
// ones. And the readers of a NUL-terminated text on texts that end right
// before an unreadable page. A path that this processor or build lacks is
// run on its fall-back and reported as skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/block_edge_cases.h"
#include "tests/guarded_buffer.h"
#include "tests/native/every_path.h"
#include "tests/native/page_end.h"
#include "tests/reference_transforms.h"
#include "transform/block_contract.h"
#include "transform/leet_size.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

using detail::kLargestBlockRoom;
using detail::kLongestTextAfterBlock;
using detail::kWidestBlock;
using detail::kWidestStep;
using expected::BlockWidths;
using testing::GuardedBuffer;

// Every capacity up to past the room that the widest block's stores need
// (leet's, more than any block of the other effects) is tried.
constexpr std::size_t kEveryCapacityUpTo = kLargestBlockRoom + kWidestBlock;
// Every length up to past two of the widest steps of the text length, a
// block and the text it needs after it.
constexpr std::size_t kEveryLengthUpTo = 2 * kWidestStep + kWidestBlock + kLongestTextAfterBlock;
// The leet size sums byte counters, each growing by at most the longest
// replacement less one a block, into the total before any can pass 255: a
// text past that many of the widest blocks.
constexpr std::size_t kPastTheSizeFlush =
    (255 / (leet::kLongestReplacement - 1) + 1) * kWidestBlock + 1;
// Longer texts: past the flush of the leet size sums, and past the host's
// result capacity on every effect.
constexpr std::size_t kLongLengths[] = {1500, kPastTheSizeFlush, 3001, 5000, 8200};

// Every length up to kEveryLengthUpTo, then the long ones.
const std::vector<std::size_t>& Lengths() {
  static const std::vector<std::size_t> lengths = [] {
    std::vector<std::size_t> all;
    for (std::size_t n = 0; n <= kEveryLengthUpTo; ++n) all.push_back(n);
    all.insert(all.end(), std::begin(kLongLengths), std::end(kLongLengths));
    return all;
  }();
  return lengths;
}

// A text of n bytes, the same start for every n, so that the lengths are
// the prefixes of one text.
struct TextFamily {
  const char* name;
  std::string text;  // at least the longest length
  // Every capacity at every length, on the texts where a bound that the
  // growth of leet moves is most likely to be crossed.
  bool everyCapacity;
};

constexpr std::size_t kFamilySize = std::max(std::size_t{8200}, kPastTheSizeFlush);

std::string Cycled(std::string_view piece) {
  std::string text;
  while (text.size() < kFamilySize) text += piece[text.size() % piece.size()];
  return text;
}

// Bytes picked from choices by a fixed sequence, the same on every run.
std::string Picked(std::string_view choices, std::uint32_t seed) {
  std::string text;
  std::uint32_t state = seed;
  while (text.size() < kFamilySize) {
    state = state * 1664525u + 1013904223u;
    text += choices[(state >> 16) % choices.size()];
  }
  return text;
}

std::string EveryByteValue() {
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  return Cycled(bytes);
}

// Every byte value, but mostly those that leet grows and the f and space.
std::string Mixture() {
  std::string choices = "mmmmwwwwnnbbddkkMWNBDK    ffff";
  for (int b = 1; b < 256; ++b) choices += static_cast<char>(b);
  return Picked(choices, 7);
}

const std::vector<TextFamily>& Families() {
  static const std::vector<TextFamily> families = {
      {"ems", Cycled("m"), true},
      {"capital double-yous", Cycled("W"), true},
      {"growing letters", Picked("bdkmnwBDKMNW f", 1), true},
      {"a mixture", Mixture(), true},
      {"f's and spaces", Picked("fF  ", 2), false},
      {"letter-range edges", Picked("@AZ[`az{", 3), false},
      {"every byte value", EveryByteValue(), false},
      {"odd letter counts per block", Cycled(expected::kOddLettersPerBlock.text), false},
  };
  return families;
}

// The capacities at which a text is cut: every one up to past the widest
// room, or for the other texts those around the block edges and rooms of
// every width (a block's room, then one and two leet entries past it); then
// for all, the whole result less one and two bytes, room for all of it, 50
// bytes more, and the host's result capacity.
std::vector<std::size_t> Capacities(std::size_t whole, bool every) {
  std::vector<std::size_t> capacities;
  if (every) {
    for (std::size_t c = 1; c <= kEveryCapacityUpTo; ++c) capacities.push_back(c);
  } else {
    capacities = {1, 2, 3, kEveryCapacityUpTo};
    for (const std::size_t width : BlockWidths()) {
      const std::size_t room = width * leet::kLongestReplacement;
      for (const std::size_t c : {width, width + 1, width + 2, room, room + 1, room + 2,
                                  room + leet::kEntryWidth, room + leet::kEntryWidth + 1,
                                  room + 2 * leet::kEntryWidth, room + 2 * leet::kEntryWidth + 1}) {
        capacities.push_back(c);
      }
    }
  }
  for (const std::size_t c : {whole - 1, whole, whole + 1, whole + 50}) {
    if (c >= 1 && c <= whole + 50) capacities.push_back(c);
  }
  capacities.push_back(4096);
  return capacities;
}

struct EffectCase {
  const char* name;
  std::string (*model)(std::string_view);
  std::size_t (*write)(TransformPath, const std::string&, char*, std::size_t);
};

const EffectCase kMixedCase = {
    "mixed case", &reference::MixedCase,
    [](TransformPath path, const std::string& text, char* out, std::size_t capacity) {
      return WriteMixedCase(text, out, capacity, path);
    }};
const EffectCase kMixedCaseOfTerminated = {
    "mixed case of a terminated text", &reference::MixedCase,
    [](TransformPath path, const std::string& text, char* out, std::size_t capacity) {
      return WriteMixedCaseOfTerminated(text.c_str(), out, capacity, path);
    }};
const EffectCase kLeet = {
    "leet", &reference::Leet,
    [](TransformPath path, const std::string& text, char* out, std::size_t capacity) {
      return WriteLeet(text, out, capacity, path);
    }};
// The last capacity - 1 bytes reversed: the start of the whole reversed text.
const EffectCase kBackwards = {
    "backwards", &reference::Backwards,
    [](TransformPath path, const std::string& text, char* out, std::size_t capacity) {
      return WriteBackwards(text, out, capacity, path);
    }};

class EveryPath : public testing::EveryPathTest {
 protected:
  // Every family at every length it is cut at; stops at the first text that
  // is written wrong.
  void ExpectEveryCut(const EffectCase& effect) {
    GuardedBuffer buffer;
    for (const TextFamily& family : Families()) {
      for (const std::size_t n : Lengths()) {
        const std::string text = family.text.substr(0, n);
        const std::string whole = effect.model(text);
        for (const std::size_t capacity :
             Capacities(whole.size(), family.everyCapacity || n > kEveryLengthUpTo)) {
          buffer.Reset(capacity);
          const std::size_t kept = std::min(whole.size(), capacity - 1);
          const std::size_t written = effect.write(path(), text, buffer.data(), capacity);
          const std::string mismatch = buffer.Mismatch(std::string_view(whole).substr(0, kept));
          if (written != kept || !mismatch.empty()) {
            ADD_FAILURE() << effect.name << " of " << n << " bytes of " << family.name
                          << ", capacity " << capacity << ": " << written << " bytes for " << kept
                          << "; " << mismatch;
            return;
          }
        }
      }
    }
  }
};

TEST_P(EveryPath, MixedCaseWritesTheStartThatFitsAndNothingElse) { ExpectEveryCut(kMixedCase); }

TEST_P(EveryPath, MixedCaseOfATerminatedTextWritesTheStartThatFitsAndNothingElse) {
  ExpectEveryCut(kMixedCaseOfTerminated);
}

TEST_P(EveryPath, LeetWritesTheStartThatFitsAndNothingElse) { ExpectEveryCut(kLeet); }

TEST_P(EveryPath, BackwardsWritesTheStartThatFitsAndNothingElse) { ExpectEveryCut(kBackwards); }

TEST_P(EveryPath, LeetSizeIsTheModelsOnEveryText) {
  for (const TextFamily& family : Families()) {
    for (const std::size_t n : Lengths()) {
      const std::string_view text = std::string_view(family.text).substr(0, n);
      ASSERT_EQ(LeetSize(text, path()), reference::Leet(text).size()) << family.name << ", " << n;
    }
  }
}

// The texts that end right before an unreadable page: every length up to
// past two of the widest steps (four of the widest blocks), so that every
// start offset of the page's last bytes, at every alignment, is taken; the
// page before the text filled with letters and with NULs. Then the same with
// the NUL at each offset of the page's last blocks (about each block edge,
// and up to two of the widest blocks) and letters after it, up to the page's
// end.
constexpr std::size_t kLongestAtPageEnd = kEveryLengthUpTo;
constexpr char kPageFillers[] = {'a', '\0'};

std::vector<std::size_t> GapsAfterTheNul() {
  std::vector<std::size_t> gaps = {0, 1, 2, 7};
  for (const std::size_t width : BlockWidths()) {
    for (const std::size_t gap : {width - 2, width - 1, width, width + 1}) gaps.push_back(gap);
  }
  gaps.push_back(2 * kWidestBlock - 1);
  return gaps;
}

// Bounds and capacities about n: one block of each width past it, and one
// byte more.
std::vector<std::size_t> BlockPast(std::size_t n, std::size_t more) {
  std::vector<std::size_t> past;
  for (const std::size_t width : BlockWidths()) past.push_back(n + width + more);
  return past;
}

std::string PageEndText(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += "qUiCk bRoWn fOx, "[i % 17];
  return text;
}

TEST_P(EveryPath, TextLengthReadsNothingPastThePageThatEndsTheText) {
  testing::PageEnd page;
  ASSERT_TRUE(page.ok());
  for (const char filler : kPageFillers) {
    for (const std::size_t gap : GapsAfterTheNul()) {
      for (std::size_t n = 0; n <= kLongestAtPageEnd; ++n) {
        const char* text = page.Place(PageEndText(n), filler, gap);
        std::vector<std::size_t> bounds = {
            SIZE_MAX, 0, 1, n / 2, n - 1, n, n + 1, n + kLargestBlockRoom, 4096};
        for (const std::size_t bound : BlockPast(n, 0)) bounds.push_back(bound);
        for (const std::size_t bound : bounds) {
          ASSERT_EQ(TextLength(text, bound, path()), std::min(n, bound))
              << n << " bytes, " << gap << " after the NUL, bound " << bound;
        }
      }
    }
  }
}

TEST_P(EveryPath, MixedCaseOfATerminatedTextReadsNothingPastThePageThatEndsTheText) {
  testing::PageEnd page;
  ASSERT_TRUE(page.ok());
  GuardedBuffer buffer;
  for (const char filler : kPageFillers) {
    for (const std::size_t gap : GapsAfterTheNul()) {
      for (std::size_t n = 0; n <= kLongestAtPageEnd; ++n) {
        const std::string whole = reference::MixedCase(PageEndText(n));
        const char* text = page.Place(PageEndText(n), filler, gap);
        std::vector<std::size_t> capacities = {1, 2, n / 2 + 1, n, n + 1, n + 2, 4096};
        for (const std::size_t capacity : BlockPast(n, 1)) capacities.push_back(capacity);
        for (const std::size_t capacity : capacities) {
          if (capacity == 0) continue;
          buffer.Reset(capacity);
          const std::size_t kept = std::min(n, capacity - 1);
          ASSERT_EQ(WriteMixedCaseOfTerminated(text, buffer.data(), capacity, path()), kept)
              << n << " bytes, " << gap << " after the NUL, capacity " << capacity;
          ASSERT_EQ(buffer.Mismatch(std::string_view(whole).substr(0, kept)), "")
              << n << " bytes, " << gap << " after the NUL, capacity " << capacity;
        }
      }
    }
  }
}

KWIRLAX_ON_EVERY_PATH(EveryPath);

}  // namespace
}  // namespace kwirlax
