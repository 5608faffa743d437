// Every path of the kernels (byte by byte, SSE2, SSSE3, AVX2) on texts that
// span their blocks, each result written out here, and every cut of it by a
// smaller buffer. The contract of the writes against the plain models, and
// the reads at a page end: kernel_contract_test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/block_edge_cases.h"
#include "tests/guarded_buffer.h"
#include "tests/native/every_path.h"
#include "transform/block_contract.h"
#include "transform/leet_size.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

using Case = expected::TextCase;
using detail::kLargestBlockRoom;
using detail::kWidestBlock;
using detail::kWidestStep;
using expected::BlockWidths;

// Every offset from a boundary of twice the widest block.
constexpr std::size_t kAlignments = 2 * kWidestBlock;

using Writer = std::size_t (*)(std::string_view, char*, std::size_t, TransformPath);

// Writes text into a buffer of every capacity from 1 to one more than the
// whole result needs, and checks the start of expected and a NUL, with no
// other byte of the buffer written.
void ExpectEveryCut(Writer write, TransformPath path, const Case& c) {
  testing::GuardedBuffer buffer;
  for (std::size_t capacity = 1; capacity <= c.expected.size() + 2; ++capacity) {
    buffer.Reset(capacity);
    const std::size_t written = write(c.text, buffer.data(), capacity, path);
    const std::size_t kept = std::min(c.expected.size(), capacity - 1);
    ASSERT_EQ(written, kept) << "capacity " << capacity << ": " << c.text;
    ASSERT_EQ(buffer.Mismatch(std::string_view(c.expected).substr(0, kept)), "")
        << "capacity " << capacity << ": " << c.text;
  }
}

// The one-pass writer on the same text, NUL-terminated.
std::size_t WriteMixedCaseOfCopy(std::string_view text, char* out, std::size_t capacity,
                                 TransformPath path) {
  const std::string terminated(text);
  return WriteMixedCaseOfTerminated(terminated.c_str(), out, capacity, path);
}

// Every failure names its path here, once, rather than at each assertion.
class BlockEdges : public testing::EveryPathTest {
  ::testing::ScopedTrace pathTrace_{__FILE__, __LINE__,
                                    std::string("on the ") + PathName(GetParam()) + " path"};
};

TEST_P(BlockEdges, MixedCaseCarriesTheLetterParityAcrossBlocks) {
  for (const Case& c : expected::kMixedCaseAcrossBlocks) {
    ExpectEveryCut(&WriteMixedCase, path(), c);
    ExpectEveryCut(&WriteMixedCaseOfCopy, path(), c);
  }
}

// The one-pass writer reads by blocks: the text at every offset from a
// boundary of twice the widest block, letters after its NUL that must not be
// taken, and bounds around the block edges (each width, one more, and half
// a block more) and past the text.
TEST_P(BlockEdges, MixedCaseOfATerminatedTextAtEveryAlignment) {
  constexpr std::size_t kLongestText = expected::kPastEveryEdge;
  alignas(kAlignments) char storage[kAlignments + kLongestText + 2 * kLargestBlockRoom];
  for (const Case& c : expected::kMixedCaseAcrossBlocks) {
    if (c.text.size() > kLongestText) continue;
    std::vector<std::size_t> capacities = {1,
                                           2,
                                           c.text.size(),
                                           c.text.size() + 1,
                                           c.text.size() + 2,
                                           c.text.size() + kLargestBlockRoom};
    for (const std::size_t width : BlockWidths()) {
      for (const std::size_t capacity : {width, width + 1, width + width / 2}) {
        capacities.push_back(capacity);
      }
    }
    for (std::size_t start = 0; start < kAlignments; ++start) {
      std::fill(std::begin(storage), std::end(storage), 'a');
      std::copy(c.text.begin(), c.text.end(), storage + start);
      storage[start + c.text.size()] = '\0';
      for (const std::size_t capacity : capacities) {
        testing::GuardedBuffer buffer(capacity);
        const std::size_t kept = std::min(c.text.size(), capacity - 1);
        ASSERT_EQ(WriteMixedCaseOfTerminated(storage + start, buffer.data(), capacity, path()),
                  kept)
            << "start " << start << " capacity " << capacity;
        ASSERT_EQ(buffer.Mismatch(std::string_view(c.expected).substr(0, kept)), "")
            << "start " << start << " capacity " << capacity;
      }
    }
  }
}

TEST_P(BlockEdges, LeetGrowsAtEveryOffsetOfABlockAndAcrossItsEdge) {
  for (const char filler : expected::kLeetFillers) {
    for (const Case& letter : expected::kGrowingLeetLetters) {
      for (std::size_t offset = 0; offset < expected::kLeetOffsets; ++offset) {
        ExpectEveryCut(&WriteLeet, path(), expected::GrowingLeetLetterAt(letter, offset, filler));
      }
    }
  }
}

TEST_P(BlockEdges, LeetTurnsAnFAfterASpaceIntoPhAcrossBlocks) {
  for (const Case& c : expected::kLeetFAfterSpaceAcrossBlocks) {
    ExpectEveryCut(&WriteLeet, path(), c);
  }
  for (const char before : expected::kBeforeF) {
    for (std::size_t offset = 0; offset < expected::kFOffsets; ++offset) {
      ExpectEveryCut(&WriteLeet, path(), expected::FAt(offset, before));
    }
  }
}

TEST_P(BlockEdges, LeetOfLongTextsWithEveryRow) {
  const Case& c = expected::kLeetOfEveryRow;
  ExpectEveryCut(&WriteLeet, path(), c);
  EXPECT_EQ(LeetSize(c.text, path()), c.expected.size());
}

TEST_P(BlockEdges, LeetSizeCountsEveryGrowingLetterAtEveryOffset) {
  for (const Case& letter : expected::kGrowingLeetLetters) {
    for (std::size_t offset = 0; offset < expected::kLeetOffsets; ++offset) {
      const std::string text =
          std::string(offset, 'x') + letter.text + std::string(expected::kLeetOffsets, ' ');
      EXPECT_EQ(LeetSize(text, path()), text.size() + letter.expected.size() - 1)
          << letter.text << " at " << offset;
    }
  }
  // Ems only: 4 bytes each, over many blocks of counting.
  EXPECT_EQ(LeetSize(std::string(100001, 'm'), path()), 400004u);
  EXPECT_EQ(LeetSize(std::string(3001, 'W'), path()), 9003u);
  EXPECT_EQ(LeetSize(" f f f f f f f f f f f f f f f f f", path()), 51u);
}

TEST_P(BlockEdges, BackwardsReversesAllDifferentBytesOfEveryLength) {
  for (std::size_t n = 0; n <= expected::kLongestAllDifferent; ++n) {
    ExpectEveryCut(&WriteBackwards, path(), expected::AllDifferentBytes(n));
  }
}

TEST_P(BlockEdges, BackwardsKeepsTheLastBytesOfALongText) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
  testing::GuardedBuffer buffer(21);
  ASSERT_EQ(WriteBackwards(text, buffer.data(), 21, path()), 20u);
  // Byte 4999 is 'a' + 4999 % 26 = 'h', then g, f, ...
  EXPECT_EQ(buffer.Mismatch("hgfedcbazyxwvutsrqpo"), "");
}

// Every length up to past two of the widest blocks, then some up to past a
// wide step and a block, at every offset from a boundary of twice the widest
// block; the aligned reads past the NUL, up to a wide step, stay in the
// storage.
TEST_P(BlockEdges, TextLengthAtEveryAlignmentAndBound) {
  constexpr std::size_t kEveryLengthUpTo = 2 * kWidestBlock + 8;
  constexpr std::size_t kLongest = kWidestStep + kWidestBlock;
  alignas(kWidestStep) char storage[kAlignments + kLongest + kWidestStep];
  for (std::size_t start = 0; start < kAlignments; ++start) {
    for (std::size_t length = 0; length < kLongest; length += length < kEveryLengthUpTo ? 1 : 13) {
      std::fill(std::begin(storage), std::end(storage), 'x');
      storage[start + length] = '\0';
      const char* text = storage + start;
      EXPECT_EQ(TextLength(text, SIZE_MAX, path()), length) << "start " << start;
      for (const std::size_t bound :
           {std::size_t{0}, std::size_t{1}, length / 2, length, length + 1, kAlignments}) {
        EXPECT_EQ(TextLength(text, bound, path()), std::min(length, bound))
            << "start " << start << " length " << length;
      }
    }
  }
}

KWIRLAX_ON_EVERY_PATH(BlockEdges);

}  // namespace
}  // namespace kwirlax
