// Every path of the kernels (byte by byte, SSE2, SSSE3: those this processor
// has) on texts that span 16-byte blocks, each result written out here, and
// every cut of it by a smaller buffer.
#include "transform/kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kwirlax {
namespace {

std::vector<TransformPath> AvailablePaths() {
  std::vector<TransformPath> paths;
  for (const TransformPath path : kTransformPaths) {
    if (PathAvailable(path)) paths.push_back(path);
  }
  return paths;
}

struct Case {
  std::string text;
  std::string expected;
};

using Writer = std::size_t (*)(TransformPath, std::string_view, char*, std::size_t);

constexpr char kGuard = '\xAA';

// Writes text into a buffer of every capacity from 1 to one more than the
// whole result needs, and checks the start of expected and a NUL, with
// nothing written past it.
void ExpectEveryCut(Writer write, TransformPath path, const Case& c) {
  for (std::size_t capacity = 1; capacity <= c.expected.size() + 2; ++capacity) {
    std::vector<char> buffer(capacity + 16, kGuard);
    const std::size_t written = write(path, c.text, buffer.data(), capacity);
    const std::size_t kept = std::min(c.expected.size(), capacity - 1);
    ASSERT_EQ(written, kept) << PathName(path) << " capacity " << capacity << ": " << c.text;
    ASSERT_EQ(std::string(buffer.data(), written), c.expected.substr(0, kept))
        << PathName(path) << " capacity " << capacity << ": " << c.text;
    ASSERT_EQ(buffer[written], '\0') << PathName(path) << " capacity " << capacity;
    for (std::size_t i = written + 1; i < buffer.size(); ++i) {
      ASSERT_EQ(buffer[i], kGuard)
          << PathName(path) << " capacity " << capacity << ": wrote past the NUL at " << i;
    }
  }
}

TEST(Kernels, TheByteByByteAndTheFastestPathsAreAvailable) {
  EXPECT_TRUE(PathAvailable(TransformPath::Scalar));
  EXPECT_TRUE(PathAvailable(FastestPath()));
#if (defined(__x86_64__) || defined(__i386__)) && !defined(KWIRLAX_NO_SSE2)
  EXPECT_NE(FastestPath(), TransformPath::Scalar);
#endif
}

TEST(Kernels, MixedCaseCarriesTheLetterParityAcrossBlocks) {
  const Case cases[] = {
      // 13 letters in the first block, 11 in the second.
      {"the quick brown fox jumps over the lazy dog",
       "ThE qUiCk BrOwN fOx JuMpS oVeR tHe LaZy DoG"},
      // 15 letters a block, three blocks.
      {"aaaaaaaaaaaaaaa.aaaaaaaaaaaaaaa.aaaaaaaaaaaaaaa.",
       "AaAaAaAaAaAaAaA.aAaAaAaAaAaAaAa.AaAaAaAaAaAaAaA."},
      // One letter in the first block, none in the second.
      {"x               ................yz", "X               ................yZ"},
      // Capitals at both parities, and bytes above 0x7F that do not count.
      {"HELLO hello \xE9\xE9\xE9\xE9 HELLO hello \xE9\xE9\xE9\xE9 hello HELLO",
       "HELLO hElLo \xE9\xE9\xE9\xE9 HELLO hElLo \xE9\xE9\xE9\xE9 HeLlO HELLO"},
      // The letters' neighbours in the byte order are not letters.
      {"@[`{@[`{@[`{@[`{ab@[`{@[`{@[`{@[`{ab", "@[`{@[`{@[`{@[`{Ab@[`{@[`{@[`{@[`{Ab"},
  };
  for (const TransformPath path : AvailablePaths()) {
    for (const Case& c : cases) ExpectEveryCut(&WriteMixedCase, path, c);
  }
}

// The replacements that are longer than their letter, written out.
const Case kGrowingLetters[] = {
    {"b", "|3"},     {"B", "|3"},     {"d", "|)"},   {"D", "|)"},   {"k", "|<"},   {"K", "|<"},
    {"m", "/\\/\\"}, {"M", "/\\/\\"}, {"n", "|\\|"}, {"N", "|\\|"}, {"w", "\\X/"}, {"W", "\\X/"},
};

TEST(Kernels, LeetGrowsAtEveryOffsetOfABlockAndAcrossItsEdge) {
  // x has no row, '.' is no letter: each filler takes its own SSE2 branch.
  for (const char filler : {'x', '.'}) {
    for (const TransformPath path : AvailablePaths()) {
      for (const Case& letter : kGrowingLetters) {
        for (std::size_t offset = 0; offset < 48; ++offset) {
          // Two of the letter side by side, so that one of them ends a block
          // when the other begins the next.
          Case c{std::string(offset, filler) + letter.text + letter.text + std::string(128, filler),
                 std::string(offset, filler) + letter.expected + letter.expected +
                     std::string(128, filler)};
          ExpectEveryCut(&WriteLeet, path, c);
        }
      }
    }
  }
}

TEST(Kernels, LeetTurnsAnFAfterASpaceIntoPhAcrossBlocks) {
  const std::string x15(15, 'x');
  // Long enough that the vector paths take the blocks after the edge too.
  const std::string tail(128, 'x');
  const Case cases[] = {
      // The space ends the first block, the f begins the second.
      {x15 + " f" + tail, x15 + " ph" + tail},
      {x15 + " F" + tail, x15 + " ph" + tail},
      // An f after anything else, at the same place.
      {x15 + "xf" + tail, x15 + "xf" + tail},
      {x15 + "\tF" + tail, x15 + "\tF" + tail},
      // The start of the text counts as a space; an f after a grown m does not.
      {"f" + x15 + tail, "ph" + x15 + tail},
      {"mf mf" + x15 + tail, "/\\/\\f /\\/\\f" + x15 + tail},
      {x15 + "m" + "f " + tail + "f", x15 + "/\\/\\f " + tail + "f"},
      {"fluff off fa fa fa fa fa fa fa fa fa fa fa fa fa fa fa",
       "ph1\xFB"
       "ff 0ff ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4 ph4"},
  };
  for (const TransformPath path : AvailablePaths()) {
    for (const Case& c : cases) ExpectEveryCut(&WriteLeet, path, c);
  }
}

TEST(Kernels, LeetOfLongTextsWithEveryRow) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
  const std::string leet =
      "4|3(|)3f6h!j|<1/\\/\\|\\|0pqr$7\xFBv\\X/xyz 4|3(|)3F6H!J|<1/\\/\\|\\|0PQR$7\xFBV\\X/XYZ ";
  Case c{"", ""};
  for (int i = 0; i < 5; ++i) {
    c.text += alphabet;
    c.expected += leet;
  }
  for (const TransformPath path : AvailablePaths()) {
    ExpectEveryCut(&WriteLeet, path, c);
    EXPECT_EQ(LeetSize(path, c.text), c.expected.size()) << PathName(path);
  }
}

TEST(Kernels, LeetSizeCountsEveryGrowingLetterAtEveryOffset) {
  for (const TransformPath path : AvailablePaths()) {
    for (const Case& letter : kGrowingLetters) {
      for (std::size_t offset = 0; offset < 40; ++offset) {
        const std::string text = std::string(offset, 'x') + letter.text + std::string(40, ' ');
        EXPECT_EQ(LeetSize(path, text), text.size() + letter.expected.size() - 1)
            << PathName(path) << " " << letter.text << " at " << offset;
      }
    }
    // Ems only: 4 bytes each, over many blocks of counting.
    EXPECT_EQ(LeetSize(path, std::string(100001, 'm')), 400004u) << PathName(path);
    EXPECT_EQ(LeetSize(path, std::string(3001, 'W')), 9003u) << PathName(path);
    EXPECT_EQ(LeetSize(path, " f f f f f f f f f f f f f f f f f"), 51u) << PathName(path);
  }
}

// Texts of all-different bytes (1, 2, 3, ...), so that any byte out of place
// shows; each reversed is n, n - 1, ..., 1.
TEST(Kernels, BackwardsReversesAllDifferentBytesOfEveryLength) {
  for (const TransformPath path : AvailablePaths()) {
    for (std::size_t n = 0; n <= 100; ++n) {
      Case c{"", ""};
      for (std::size_t i = 0; i < n; ++i) {
        c.text += static_cast<char>(1 + i);
        c.expected += static_cast<char>(n - i);
      }
      ExpectEveryCut(&WriteBackwards, path, c);
    }
  }
}

TEST(Kernels, BackwardsKeepsTheLastBytesOfALongText) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += static_cast<char>('a' + i % 26);
  for (const TransformPath path : AvailablePaths()) {
    std::vector<char> buffer(21, kGuard);
    ASSERT_EQ(WriteBackwards(path, text, buffer.data(), 21), 20u);
    // Byte 4999 is 'a' + 4999 % 26 = 'h', then g, f, ...
    EXPECT_EQ(std::string(buffer.data()), "hgfedcbazyxwvutsrqpo") << PathName(path);
  }
}

TEST(Kernels, TextLengthAtEveryAlignmentAndBound) {
  alignas(64) char storage[256];
  for (const TransformPath path : AvailablePaths()) {
    for (std::size_t start = 0; start < 64; ++start) {
      for (std::size_t length = 0; length < 150; length += length < 70 ? 1 : 13) {
        std::fill(std::begin(storage), std::end(storage), 'x');
        storage[start + length] = '\0';
        const char* text = storage + start;
        EXPECT_EQ(TextLength(path, text, SIZE_MAX), length) << PathName(path);
        for (const std::size_t bound :
             {std::size_t{0}, std::size_t{1}, length / 2, length, length + 1, std::size_t{64}}) {
          EXPECT_EQ(TextLength(path, text, bound), std::min(length, bound))
              << PathName(path) << " start " << start << " length " << length;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kwirlax
