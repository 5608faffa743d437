// The double-byte code pages' kernels (932, 936, 949, 950) on every path:
// the byte loop against the model over characters of tests/code_page_model.h,
// and every vector path against the byte loop, on runs of lead-range bytes of
// every length up to three of the widest blocks at every offset of a block,
// followed by a byte that is a pair's second byte or a character of its own
// (a letter, an f, a space, "/", a digit, a byte above ASCII, or nothing: a
// lead byte that ends the text), cut where the block edges and the runs'
// characters meet; one pair in plain ASCII at every lane, its second byte a
// letter, an f, a space or "/" in the next block when it opens at a block's
// last lane; and texts of many runs to a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/block_edge_cases.h"
#include "tests/code_page_model.h"
#include "tests/guarded_buffer.h"
#include "tests/native/every_path.h"
#include "transform/block_contract.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

using detail::kNarrowestBlock;
using detail::kWidestBlock;
using model::Character;
using model::PageName;

constexpr std::size_t kLongestRun = 3 * kWidestBlock;

// What follows a run: an odd run makes it the second byte of a pair.
const std::string kAfterRun[] = {"a", "F", " ", "/", "1", "\x80", ""};
constexpr std::size_t kAfterKinds = sizeof kAfterRun / sizeof kAfterRun[0];

// Before the run, at every offset of the widest block: a byte above ASCII,
// then letters (an odd count in the first narrowest block), spaces and an f
// after a space.
const std::string kHead = "the quick fox ma by f oh ";
// After it, an f that a space of its own turns into "ph", then enough
// growing letters that leet's blocks run on past the run.
const std::string kTail = "fu m/wax" + expected::Repeat("mw fm ", 3);

std::vector<const PageName*> DoubleBytePages() {
  std::vector<const PageName*> pages;
  for (const PageName& page : model::Pages()) {
    if (!page.leadRanges.empty()) pages.push_back(&page);
  }
  return pages;
}

// The lead-range bytes that runs are made of: each range's ends and a byte
// between them.
std::string LeadBytes(const PageName& page) {
  std::string bytes;
  for (std::size_t r = 0; r + 1 < page.leadRanges.size(); r += 2) {
    const unsigned first = page.leadRanges[r], last = page.leadRanges[r + 1];
    for (const unsigned b : {first, last, (first + last) / 2}) bytes += static_cast<char>(b);
  }
  return bytes;
}

std::string LeadRun(const std::string& leads, std::size_t length, std::size_t seed) {
  std::string run;
  for (std::size_t k = 0; k < length; ++k) run += leads[(k * 7 + seed) % leads.size()];
  return run;
}

struct Effect {
  const char* name;
  std::size_t (*sized)(const CodePage&, std::string_view, char*, std::size_t, TransformPath);
  std::size_t (*terminated)(const CodePage&, const char*, char*, std::size_t, TransformPath);
  std::vector<Character> (*model)(const PageName&, const std::vector<Character>&);
};

const Effect kEffects[] = {
    {"mixed case", &WriteMixedCase, &WriteMixedCaseOfTerminated,
     [](const PageName&, const std::vector<Character>& c) { return model::ModelMixedCase(c); }},
    {"leet", &WriteLeet, &WriteLeetOfTerminated, &model::ModelLeet},
    {"backwards", &WriteBackwards, &WriteBackwardsOfTerminated,
     [](const PageName&, const std::vector<Character>& c) { return model::ModelBackwards(c); }},
};
constexpr std::size_t kEffectCount = sizeof kEffects / sizeof kEffects[0];

// A text with each effect's characters by the model, kept for every path.
struct PairText {
  std::string text;
  std::vector<Character> expected[kEffectCount];
};

// The capacities that cut a text: the smallest, each block edge of every
// width and the byte after it (so that over the runs' offsets the cut meets
// every byte of a pair and of a run), and the whole result.
std::vector<std::size_t> Capacities(std::size_t whole) {
  std::vector<std::size_t> capacities = {1, 2, 3};
  for (std::size_t edge = kNarrowestBlock; edge <= whole + 1; edge += kNarrowestBlock) {
    for (const std::size_t c : {edge, edge + 1}) capacities.push_back(c);
  }
  if (whole > 0) capacities.push_back(whole);
  capacities.push_back(whole + 1);
  capacities.push_back(whole + 2);
  return capacities;
}

PairText Modelled(const PageName& page, std::string text) {
  PairText t{std::move(text), {}};
  const std::vector<Character> characters = model::Segment(page, t.text);
  for (std::size_t e = 0; e < kEffectCount; ++e)
    t.expected[e] = kEffects[e].model(page, characters);
  return t;
}

// Every run length up to three of the widest blocks at every offset of the
// widest block, each followed by one of kAfterRun; modelled once, for all
// paths.
const std::vector<PairText>& RunTexts(const PageName& page) {
  static std::vector<std::vector<PairText>> all(model::Pages().size());
  std::vector<PairText>& texts = all[&page - model::Pages().data()];
  if (!texts.empty()) return texts;
  const std::string leads = LeadBytes(page);
  for (std::size_t offset = 0; offset < kWidestBlock; ++offset) {
    for (std::size_t length = 1; length <= kLongestRun; ++length) {
      // Over the offsets, each run end (offset + length) meets each byte
      // after it at both parities of the run.
      const std::string& after = kAfterRun[(offset + 3 * length) % kAfterKinds];
      // A byte above ASCII first, so that leet, which takes a plain ASCII
      // start as in any code page, takes the run's blocks from the text's
      // start too.
      const std::string head =
          offset == 0 ? "" : "\x80" + expected::Repeat(kHead, 2).substr(0, offset - 1);
      texts.push_back(Modelled(
          page, head + LeadRun(leads, length, offset) + after + (after.empty() ? "" : kTail)));
    }
  }
  return texts;
}

// Many runs to a block: pieces of lead-range bytes, ASCII letters, spaces,
// "/" and a byte above ASCII that is no lead byte, each a few bytes long.
const std::vector<PairText>& MixedTexts(const PageName& page) {
  static std::vector<std::vector<PairText>> all(model::Pages().size());
  std::vector<PairText>& texts = all[&page - model::Pages().data()];
  if (!texts.empty()) return texts;
  const std::string leads = LeadBytes(page);
  const std::string others = "afFmuU /.\x80";
  std::mt19937 random(page.number);
  for (int t = 0; t < 300; ++t) {
    std::string text;
    const std::size_t size = random() % (4 * kWidestBlock + kTail.size());
    while (text.size() < size) {
      const bool lead = random() % 3 != 0;
      const std::size_t piece = 1 + random() % 5;
      for (std::size_t k = 0; k < piece; ++k) {
        text += lead ? leads[random() % leads.size()] : others[random() % others.size()];
      }
    }
    texts.push_back(Modelled(page, text));
  }
  return texts;
}

// Plain ASCII with one pair at every lane of three of the widest blocks, so
// that a block with one lead byte in its last lane opens the next one with
// a second byte, which is a letter, an f, a space or "/"; every few texts
// end in a lone lead byte instead. Some start with plain ASCII long enough
// that leet takes it by the byte kernels first.
const std::vector<PairText>& PairsInAsciiTexts(const PageName& page) {
  static std::vector<std::vector<PairText>> all(model::Pages().size());
  std::vector<PairText>& texts = all[&page - model::Pages().data()];
  if (!texts.empty()) return texts;
  const std::string leads = LeadBytes(page);
  const std::string seconds = "aFf /";
  const std::string ascii = expected::Repeat(kHead, 30);
  for (const std::size_t start : {std::size_t{0}, std::size_t{600}}) {
    for (std::size_t at = 0; at < kLongestRun; ++at) {
      std::string text = ascii.substr(0, start + at) + leads[at % leads.size()];
      if (at % 7 != 6) text += seconds[at % seconds.size()] + kTail + kTail;
      texts.push_back(Modelled(page, text));
    }
  }
  return texts;
}

class PairKernels : public testing::EveryPathTest {
 protected:
  // The path's bytes against the byte loop's at every capacity of the sweep,
  // through the sized writers and those of a NUL-terminated text; on the
  // byte loop's own path, its bytes against the model.
  void ExpectTheByteLoops(const PageName& name, const std::vector<PairText>& texts) {
    const CodePage page = model::Describe(name);
    ASSERT_NE(page.leadRanges.count, 0u) << name.number;
    testing::GuardedBuffer buffer;
    std::vector<char> byteLoop;
    for (const PairText& t : texts) {
      for (std::size_t e = 0; e < kEffectCount; ++e) {
        const Effect& effect = kEffects[e];
        const std::string whole = model::Join(t.expected[e]);
        for (const std::size_t capacity : Capacities(whole.size())) {
          std::string expected;
          if (path() == TransformPath::Scalar) {
            expected = model::Fitting(t.expected[e], capacity);
          } else {
            byteLoop.assign(capacity, '\0');
            const std::size_t n =
                effect.sized(page, t.text, byteLoop.data(), capacity, TransformPath::Scalar);
            expected.assign(byteLoop.data(), n);
          }
          buffer.Reset(capacity);
          const std::size_t written = effect.sized(page, t.text, buffer.data(), capacity, path());
          ASSERT_EQ(buffer.Mismatch(expected), "")
              << name.number << " " << effect.name << ", capacity " << capacity << ", text "
              << ::testing::PrintToString(t.text);
          ASSERT_EQ(written, expected.size());
          buffer.Reset(capacity);
          effect.terminated(page, t.text.c_str(), buffer.data(), capacity, path());
          ASSERT_EQ(buffer.Mismatch(expected), "")
              << name.number << " " << effect.name << " of a terminated text, capacity " << capacity
              << ", text " << ::testing::PrintToString(t.text);
        }
      }
    }
  }
};

TEST_P(PairKernels, RunsOfLeadBytesOfEveryLengthAtEveryOffset) {
  for (const PageName* page : DoubleBytePages()) ExpectTheByteLoops(*page, RunTexts(*page));
}

TEST_P(PairKernels, OnePairInPlainAsciiAtEveryLane) {
  for (const PageName* page : DoubleBytePages())
    ExpectTheByteLoops(*page, PairsInAsciiTexts(*page));
}

TEST_P(PairKernels, ManyRunsToABlock) {
  for (const PageName* page : DoubleBytePages()) ExpectTheByteLoops(*page, MixedTexts(*page));
}

// Texts much longer than the buffer: the cut of mixed case and leet meets
// the text's pairs far from its end, and backwards starts within a run.
TEST_P(PairKernels, LongTextsCutByTheHostsBuffer) {
  for (const PageName* name : DoubleBytePages()) {
    const std::string leads = LeadBytes(*name);
    std::string text;
    for (std::size_t k = 0; text.size() < 9000; ++k) {
      text += LeadRun(leads, 1 + k % (kLongestRun + 1), k) + kAfterRun[k % kAfterKinds];
    }
    ExpectTheByteLoops(*name, {Modelled(*name, text)});
  }
}

KWIRLAX_ON_EVERY_PATH(PairKernels);

// The ranges that the vector kernels compare against, from what the
// systems report: two for 932, one for the others; none where a lead byte
// is ASCII or there are more ranges than the compares take.
TEST(PairKernelsLeadRanges, AreTheCodePagesRanges) {
  for (const PageName* name : DoubleBytePages()) {
    const CodePage page = model::Describe(*name);
    ASSERT_EQ(page.leadRanges.count * 2u, name->leadRanges.size()) << name->number;
    for (std::size_t r = 0; r < page.leadRanges.count; ++r) {
      EXPECT_EQ(page.leadRanges.first[r], name->leadRanges[2 * r]);
      EXPECT_EQ(page.leadRanges.last[r], name->leadRanges[2 * r + 1]);
    }
  }
  const std::uint8_t asciiLead[] = {0x40, 0x41, 0x81, 0xFE};
  EXPECT_EQ(DescribeCodePage(932, asciiLead, sizeof asciiLead, "").leadRanges.count, 0u);
  const std::uint8_t three[] = {0x81, 0x82, 0x84, 0x85, 0x87, 0x88};
  EXPECT_EQ(DescribeCodePage(932, three, sizeof three, "").leadRanges.count, 0u);
  const std::uint8_t adjacent[] = {0x81, 0x9F, 0xA0, 0xFE};
  const CodePage joined = DescribeCodePage(936, adjacent, sizeof adjacent, "");
  EXPECT_EQ(joined.leadRanges.count, 1u);
  EXPECT_EQ(joined.leadRanges.last[0], 0xFE);
}

}  // namespace
}  // namespace kwirlax
