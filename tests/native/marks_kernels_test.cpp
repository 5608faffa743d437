// Backwards by blocks of whole units in the single-byte code pages of marks,
// on every path: against the byte loop (the scalar path's writers) and
// against the model over characters of tests/code_page_model.h, at the block
// edges and capacities that the block contract sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "tests/block_edge_cases.h"
#include "tests/code_page_model.h"
#include "tests/guarded_buffer.h"
#include "tests/native/every_path.h"
#include "transform/block_contract.h"
#include "transform/code_page.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

using namespace model;  // the model's words are this test's

const PageName& NameOf(std::uint32_t number) {
  for (const PageName& name : Pages()) {
    if (name.number == number) return name;
  }
  std::abort();
}

// A code page's letters and marks, as the model finds them: bases that are
// no marks (ASCII and the page's own), and marks of width 0.
struct Units {
  std::uint32_t number;
  std::vector<std::string> bases;
  std::vector<std::string> marks;
};

Units UnitsOf(std::uint32_t number) {
  const PageName& name = NameOf(number);
  Units units{number, {"a", "m", "Q", " ", "."}, {}};
  for (int b = 0xA0; b < 0x100; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const long point = CodePointOf(name, byte);
    if (point < 0 || IsFormatControl(point)) continue;
    (IsMarkByWidth(point) ? units.marks : units.bases).push_back(byte);
  }
  return units;
}

const std::uint32_t kMarkPages[] = {874, 1255, 1256, 1258};

// The text lengths about one and two of each block width, and past three
// of the widest.
std::vector<std::size_t> LengthsAboutBlocks() {
  std::vector<std::size_t> lengths = {1, 3 * detail::kWidestBlock + 8};
  for (const std::size_t width : expected::BlockWidths()) {
    for (const std::size_t length : {width - 1, width, width + 1, 2 * width, 2 * width + 1}) {
      lengths.push_back(length);
    }
  }
  return lengths;
}

// The capacities at which each text is cut: the whole text, the block
// widths about them, and each byte about one place of the result.
std::vector<std::size_t> CapacitiesAbout(std::size_t size, std::size_t place) {
  std::vector<std::size_t> capacities = {size + 1, size, 1, 2};
  for (const std::size_t width : expected::BlockWidths()) {
    for (const std::size_t c : {width, width + 1, width + 2, 2 * width + 1, width + 4}) {
      capacities.push_back(c);
    }
  }
  for (std::size_t d = 0; d < 6; ++d) capacities.push_back(place + d);
  return capacities;
}

// The nibble tables that the blocks tell marks by: a byte is a mark by them
// exactly when the model decodes it to a mark (above ASCII, of width 0), in
// each code page of marks; every other code page has none.
TEST(MarkTables, SayWhichBytesAreMarks) {
  for (const PageName& name : Pages()) {
    const CodePage page = Describe(name);
    const bool hasMarks = std::find(std::begin(kMarkPages), std::end(kMarkPages), name.number) !=
                          std::end(kMarkPages);
    for (int b = 0; b < 256; ++b) {
      const bool byTables = (page.markLow[b & 15] & page.markHigh[b >> 4]) != 0;
      const long point =
          hasMarks && b > 0x7F ? CodePointOf(name, std::string(1, static_cast<char>(b))) : -1;
      EXPECT_EQ(byTables, point > 0 && IsMarkByWidth(point)) << name.number << " byte " << b;
    }
  }
}

class MarksKernels : public testing::EveryPathTest {
 protected:
  // Backwards of text cut at each capacity on this path: the byte loop's
  // bytes, the model's, and no other byte of the buffer written.
  void ExpectBackwards(const PageName& name, const std::string& text,
                       const std::vector<std::size_t>& capacities) {
    const CodePage page = Describe(name);
    const std::vector<Character> expected = ModelBackwards(Segment(name, text));
    for (const std::size_t capacity : capacities) {
      if (capacity == 0) continue;
      const std::string kept = Fitting(expected, capacity);
      loop_.Reset(capacity);
      WriteBackwards(page, text, loop_.data(), capacity, TransformPath::Scalar);
      ASSERT_EQ(loop_.Mismatch(kept), "")
          << name.number << " byte loop, capacity " << capacity << " text " << Hex(text);
      buffer_.Reset(capacity);
      const std::size_t written = WriteBackwards(page, text, buffer_.data(), capacity, path());
      ASSERT_EQ(buffer_.Mismatch(kept), "")
          << name.number << " capacity " << capacity << " text " << Hex(text);
      ASSERT_EQ(written, kept.size());
      buffer_.Reset(capacity);
      WriteBackwardsOfTerminated(page, text.c_str(), buffer_.data(), capacity, path());
      ASSERT_EQ(buffer_.Mismatch(kept), "") << name.number << " terminated, capacity " << capacity;
    }
  }

  static std::string Hex(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : text) {
      const auto b = static_cast<unsigned char>(c);
      hex += kDigits[b >> 4];
      hex += kDigits[b & 15];
      hex += ' ';
    }
    return hex;
  }

  testing::GuardedBuffer buffer_;
  testing::GuardedBuffer loop_;
};

// Bases of the page's own, a stack of 1 to 5 marks (about the longest unit
// that the blocks take, a letter and 3 marks, and each depth that picks a
// block's index of its own) after the one at each byte offset of texts
// about the block widths: marks at the text's start, at every block edge,
// and cut at each byte about them. The bases are the page's own, ASCII (a
// block of no mark about the stack), or letters with one mark each (a
// deeper stack among them).
TEST_P(MarksKernels, MarksStayAfterTheirCharacterAtEveryBlockEdge) {
  for (const std::uint32_t number : kMarkPages) {
    const PageName& name = NameOf(number);
    const Units units = UnitsOf(number);
    const std::vector<std::string> asciiBases = {"a", "m", "Q", " ", "."};
    std::vector<std::string> marked;
    for (std::size_t k = 0; k < 7; ++k) {
      marked.push_back(units.bases[k % units.bases.size()] + units.marks[k % units.marks.size()]);
    }
    const std::vector<std::string> markedBases = marked;
    for (const std::vector<std::string>* bases : {&units.bases, &asciiBases, &markedBases}) {
      for (const std::size_t length : LengthsAboutBlocks()) {
        for (std::size_t at = 0; at < length; ++at) {
          for (const std::size_t depth : {1, 2, 3, 4, 5}) {
            // Bases until the offset, the stack, bases after it.
            std::string text;
            std::size_t k = length + at;
            while (text.size() < at) text += (*bases)[k++ % bases->size()];
            for (std::size_t d = 0; d < depth; ++d) {
              text += units.marks[(k + d) % units.marks.size()];
            }
            while (text.size() < length + depth) text += (*bases)[k++ % bases->size()];
            ExpectBackwards(name, text, CapacitiesAbout(text.size(), text.size() - at));
          }
        }
      }
    }
  }
}

// Texts of the page's letters where every one has marks, stacked up to
// deeper than a block, and long texts: cut at every capacity.
TEST_P(MarksKernels, LetterAfterLetterWithMarksAtEveryCapacity) {
  for (const std::uint32_t number : kMarkPages) {
    const Units units = UnitsOf(number);
    const PageName& name = NameOf(number);
    std::vector<std::string> texts;
    for (const std::size_t depth : {1, 2, 3}) {
      std::string text;
      for (std::size_t k = 0; text.size() < 4 * detail::kWidestBlock; ++k) {
        text += units.bases[k % units.bases.size()];
        for (std::size_t d = 0; d < depth; ++d) text += units.marks[(k + d) % units.marks.size()];
      }
      texts.push_back(text);
    }
    // One unit of more marks than the widest block holds, between bases.
    std::string deep = "ab";
    for (std::size_t d = 0; d < detail::kWidestBlock + 3; ++d) deep += units.marks[d % 2];
    texts.push_back(deep + std::string(detail::kWidestBlock + 5, 'z'));
    for (const std::string& text : texts) {
      std::vector<std::size_t> capacities;
      for (std::size_t c = 1; c <= text.size() + 2; ++c) capacities.push_back(c);
      ExpectBackwards(name, text, capacities);
    }
  }
}

KWIRLAX_ON_EVERY_PATH(MarksKernels);

}  // namespace
}  // namespace kwirlax
