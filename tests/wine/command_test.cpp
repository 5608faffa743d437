// ParseCommand against the real DLL: every word, what lands in the host's
// buffer byte for byte (and that no other byte of it changes, however far
// past the NUL), and the toast that follows.
#include "plugin/command.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "harness.h"
#include "plugin/settings.h"
#include "tests/block_edge_cases.h"
#include "tests/expected_texts.h"
#include "tests/guarded_buffer.h"
#include "tests/reference_transforms.h"
#include "toast/toast_record.h"

namespace kwirlax::testing {
namespace {

const std::string kUrl = kSiteUrl;
const std::string kMixedThanks = expected::kMixedCaseThanks;
const std::string kLeetThanks = expected::kLeetThanks;
const std::string kBackwardsThanks = expected::kBackwardsThanks;

// Larger than the result capacity, so that a write past that shows.
constexpr std::size_t kHostBuffer = 2 * kResultCapacity;

class ParseCommandTest : public PluginTest {
 protected:
  // Runs one command into a host buffer of sentinel bytes.
  std::uint32_t Run(const char* word, const std::string& text) {
    buffer_.Reset(kHostBuffer);
    return ParseCommand(word, text.c_str(), buffer_.data());
  }
  // Empty when the host's buffer holds exactly expected, cut to the result
  // capacity, and its NUL, and no other byte of it changed.
  std::string Sent(std::string_view expected) {
    return buffer_.Mismatch(expected.substr(0, kResultCapacity - 1));
  }

  GuardedBuffer buffer_;
};

// The word of each effect, for the tests that run every effect.
const CommandWord kOneWordOfEach[] = {
    {"/xmixed", Effect::MixedCase}, {"/xleet", Effect::Leet}, {"/xbw", Effect::Backwards}};

TEST_F(ParseCommandTest, RewritesEveryWordWithItsEffect) {
  const struct {
    const char* word;
    const char* text;
    std::string expected;
  } cases[] = {
      {"/xleet", "you're a freak", "y0\xFB'r3 4 phr34|<"},
      {"/xleet", "me", "//\\/\\3"},
      {"/xleet", "/me", "///\\/\\3"},
      {"/xleet", "ok", "0|<"},
      {"/xLEET", "HELLO", "H3110"},
      {"/xbackwards", "my text", "txet ym"},
      {"/xbw", "abc/", "/cba"},
      {"/XbW", "ab", "ba"},
      {"/xmixed", "/me", "/Me"},
      {"/xmixed", "hello", "HeLlO"},
      {"/xkwx", "hello", "HeLlO"},
      {"/xkwirlax", "hello", "HeLlO"},
      {"/XMIXED", "abc def", "AbC dEf"},
      {"/xmixed",
       "\xE9"
       "a",
       "\xE9"
       "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.word, c.text), 1u) << c.word;
    EXPECT_EQ(Sent(c.expected), "") << c.word << " " << c.text;
  }
}

TEST_F(ParseCommandTest, EmptyTextGivesAnEmptyResult) {
  for (const char* word : {"/xmixed", "/xkwx", "/xkwirlax", "/xleet", "/xbackwards", "/xbw"}) {
    EXPECT_EQ(Run(word, ""), 1u) << word;
    EXPECT_EQ(Sent(""), "") << word;
  }
}

TEST_F(ParseCommandTest, OtherWordsAreLeftToTheHostUntouched) {
  for (const char* word :
       {"xmixed", "/xmixed ", "/xmix", "/xfoo", "/xleet2", "xleet", "/xlee", "/", ""}) {
    EXPECT_EQ(Run(word, "hello"), 0u) << word;
    EXPECT_TRUE(buffer_.Untouched()) << word;
  }
}

TEST_F(ParseCommandTest, CutsAResultThatExceedsTheResultCapacity) {
  // 4096 bytes of room, NUL included: 2000 ems would need 8001 + 1.
  const std::string ems(2000, 'm');
  EXPECT_EQ(Run("/xleet", ems), 1u);
  EXPECT_EQ(Sent(reference::Rewritten(Effect::Leet, ems)), "");
  EXPECT_EQ(std::string(buffer_.data()).substr(0, 6), "//\\/\\/");

  EXPECT_EQ(Run("/xbw", std::string(4095, 'a') + "z"), 1u);
  EXPECT_EQ(Sent("z" + std::string(4094, 'a')), "");
}

// Texts whose results, where many letters grow, end on either side of the
// result capacity and on it: cut exactly there, and nothing written past.
TEST_F(ParseCommandTest, CutsAtTheResultCapacityTextsWhereManyLettersGrow) {
  const std::string pieces[] = {"m", "W", "mwnbdk f", "Mw fN.", "abcm"};
  for (const std::string& piece : pieces) {
    std::string text;
    for (;;) {
      text += piece[text.size() % piece.size()];
      const std::string whole = reference::Rewritten(Effect::Leet, text);
      if (whole.size() + 130 < kResultCapacity) continue;
      if (whole.size() > kResultCapacity + 130) break;
      ASSERT_EQ(Run("/xleet", text), 1u);
      ASSERT_EQ(Sent(whole), "") << piece << " " << text.size() << " bytes";
    }
  }
}

// Every text size up to past the widest blocks and the text they need after
// them, with room to spare: a block run with too little text after it
// writes past the result's NUL.
TEST_F(ParseCommandTest, RewritesTextsOfEverySizeAndWritesNothingPastTheNul) {
  const std::string pieces[] = {"m", "mwnbdk f", "Hello, world. ", "x.f F\xE9"};
  for (const CommandWord& command : kOneWordOfEach) {
    for (const std::string& piece : pieces) {
      std::string text;
      for (std::size_t size = 0; size <= 300; ++size) {
        ASSERT_EQ(Run(std::string(command.word).c_str(), text), 1u);
        ASSERT_EQ(Sent(reference::Rewritten(command.effect, text)), "")
            << command.word << " " << piece << ", " << size << " bytes";
        text += piece[size % piece.size()];
      }
    }
  }
}

// The texts that span the transforms' blocks, through the DLL: whatever path
// it takes on this processor must give the results written out.
TEST_F(ParseCommandTest, RewritesTextsThatSpanBlocks) {
  for (const expected::TextCase& c : expected::kMixedCaseAcrossBlocks) {
    EXPECT_EQ(Run("/xmixed", c.text), 1u);
    EXPECT_EQ(Sent(c.expected), "") << c.text;
  }
  for (const char filler : expected::kLeetFillers) {
    for (const expected::TextCase& letter : expected::kGrowingLeetLetters) {
      for (std::size_t offset = 0; offset < expected::kLeetOffsets; ++offset) {
        const expected::TextCase c = expected::GrowingLeetLetterAt(letter, offset, filler);
        EXPECT_EQ(Run("/xleet", c.text), 1u);
        EXPECT_EQ(Sent(reference::SentLeet(c.expected)), "") << letter.text << " at " << offset;
      }
    }
  }
  for (const expected::TextCase& c : expected::kLeetFAfterSpaceAcrossBlocks) {
    EXPECT_EQ(Run("/xleet", c.text), 1u);
    EXPECT_EQ(Sent(reference::SentLeet(c.expected)), "") << c.text;
  }
  for (const char before : expected::kBeforeF) {
    for (std::size_t offset = 0; offset < expected::kFOffsets; ++offset) {
      const expected::TextCase c = expected::FAt(offset, before);
      EXPECT_EQ(Run("/xleet", c.text), 1u);
      EXPECT_EQ(Sent(c.expected), "") << "f at " << offset + 1;
    }
  }
  EXPECT_EQ(Run("/xleet", expected::kLeetOfEveryRow.text), 1u);
  EXPECT_EQ(Sent(expected::kLeetOfEveryRow.expected), "");
  for (std::size_t n = 0; n <= expected::kLongestAllDifferent; ++n) {
    const expected::TextCase c = expected::AllDifferentBytes(n);
    EXPECT_EQ(Run("/xbw", c.text), 1u);
    EXPECT_EQ(Sent(c.expected), "") << n << " bytes";
  }
}

TEST_F(ParseCommandTest, CutsLongTextsOfManyBlocksExactly) {
  constexpr std::size_t kKept = kResultCapacity - 1;
  // Odd letter counts in every block, over more blocks than the room holds.
  const std::string mixed = expected::Repeat(expected::kOddLettersPerBlock.text, 40);
  EXPECT_EQ(Run("/xmixed", mixed), 1u);
  EXPECT_EQ(Sent(expected::Repeat(expected::kOddLettersPerBlock.expected, 40)), "");

  // A period of 251 bytes, prime to the block size: every block holds other
  // bytes. Reversed, byte j of the result is text byte 4999 - j.
  std::string text;
  for (std::size_t i = 0; i < 5000; ++i) text += static_cast<char>(1 + i % 251);
  std::string reversed;
  for (std::size_t j = 0; j < kKept; ++j) reversed += static_cast<char>(1 + (5000 - 1 - j) % 251);
  EXPECT_EQ(Run("/xbackwards", text), 1u);
  EXPECT_EQ(Sent(reversed), "");

  // Every row many times over, cut wherever the room ends.
  const std::string leet = expected::Repeat(expected::kLeetOfEveryRow.text, 20);
  EXPECT_EQ(Run("/xleet", leet), 1u);
  EXPECT_EQ(Sent(expected::Repeat(expected::kLeetOfEveryRow.expected, 20)), "");
}

// The host's word and text each ending right before a page that cannot be
// read, at every offset of the page's last blocks: reading one byte past
// the page fails the test with an access violation.
TEST_F(ParseCommandTest, ReadsNothingPastThePageThatEndsTheWordOrTheText) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(pages, nullptr);
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
  char* const nul = pages + page - 1;
  // Copies what into the page so that its NUL is the page's last byte.
  const auto placed = [&](const std::string& what) {
    std::fill(pages, pages + page, 'a');
    std::copy(what.begin(), what.end(), nul - what.size());
    *nul = '\0';
    return nul - what.size();
  };
  for (const CommandWord& command : kOneWordOfEach) {
    std::string text;
    for (std::size_t size = 0; size <= 300; ++size) {
      buffer_.Reset(kHostBuffer);
      ASSERT_EQ(ParseCommand(std::string(command.word).c_str(), placed(text), buffer_.data()), 1u);
      ASSERT_EQ(Sent(reference::Rewritten(command.effect, text)), "")
          << command.word << ", " << size << " bytes";
      text += "Fox mjumps, "[size % 12];
    }
  }
  for (const CommandWord& command : kCommandTable) {
    for (const std::string& word : {std::string(command.word), std::string(command.word) + "x"}) {
      buffer_.Reset(kHostBuffer);
      const bool ours = word == command.word;
      ASSERT_EQ(ParseCommand(placed(word), "me", buffer_.data()), ours ? 1u : 0u) << word;
      if (ours) {
        ASSERT_EQ(Sent(reference::Rewritten(command.effect, "me")), "") << word;
      } else {
        ASSERT_TRUE(buffer_.Untouched()) << word;
      }
    }
  }
  VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(ParseCommandTest, NoToastBeforeInitializeOrFromOldHosts) {
  ToastReceiver receiver;
  EXPECT_EQ(Run("/xleet", "hi"), 1u);  // HostVersion is still 0
  for (const std::uint32_t version : {0u, 1u, 2u}) {
    EXPECT_EQ(Initialize(version), 1u);
    EXPECT_EQ(Run("/xmixed", "hi"), 1u);
  }
  EXPECT_TRUE(receiver.toasts().empty());
}

TEST_F(ParseCommandTest, EachHandledCommandBringsOneToastOfItsEffect) {
  ToastReceiver receiver;
  const struct {
    std::uint32_t version;
    const char* word;
    const std::string* thanks;
  } cases[] = {
      {3, "/xmixed", &kMixedThanks},
      {3, "/xkwx", &kMixedThanks},
      {3, "/xkwirlax", &kMixedThanks},
      {0x80000000u, "/xleet", &kLeetThanks},
      {0xFFFFFFFFu, "/xbackwards", &kBackwardsThanks},
      {4, "/xbw", &kBackwardsThanks},
  };
  for (const auto& c : cases) {
    Initialize(c.version);
    const std::size_t before = receiver.toasts().size();
    EXPECT_EQ(Run(c.word, "text"), 1u);
    ASSERT_EQ(receiver.toasts().size(), before + 1) << c.word;
    const ReceivedToast& toast = receiver.toasts().back();
    EXPECT_EQ(toast.lParam, 0);
    EXPECT_EQ(toast.message, *c.thanks);
    const auto* title = reinterpret_cast<const char*>(ReadU32(toast.record, kTitleOffset));
    const auto* link = reinterpret_cast<const char*>(ReadU32(toast.record, kLinkOffset));
    EXPECT_STREQ(title, expected::kToastTitle);
    EXPECT_EQ(link, kUrl);
    EXPECT_EQ(ReadU32(toast.record, kFlagOffset), 0xFFFFFFFFu);
  }
  // A word that is not ours asks for nothing.
  EXPECT_EQ(Run("/xfoo", "text"), 0u);
  EXPECT_EQ(receiver.toasts().size(), std::size(cases));
}

}  // namespace
}  // namespace kwirlax::testing
