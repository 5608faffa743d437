/*
 * Checks which typed words count as commands, and what a command leaves behind: the handled flag,
 * the toast message and the bytes in the caller's buffer. The tests go from small tables of
 * literal cases to a sweep that holds HandleCommand against reference::Rewritten over many text
 * lengths and capacities. Where a command should write, the output goes through a GuardedBuffer,
 * whose Mismatch is expected to come back empty. Tests that start from an effect rather than a
 * word get their word from WordOf.
 */
#include "plugin/command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/block_edge_cases.h"
#include "tests/expected_texts.h"
#include "tests/guarded_buffer.h"
#include "tests/reference_transforms.h"
#include "transform/block_contract.h"

namespace kwirlax {
namespace {

// As std::string objects these make EXPECT_EQ compare characters rather than addresses, and they
// live long enough for the toast table below to point at them.
const std::string kMixedThanks = expected::kMixedCaseThanks;
const std::string kLeetThanks = expected::kLeetThanks;
const std::string kBackwardsThanks = expected::kBackwardsThanks;

// Any other word is the host's: not handled, no toast, no byte written.
TEST(HandleCommand, LeavesWordsThatAreNotOursToTheHost) {
  const struct {
    const char* word;
    const char* text;
  } cases[] = {
      {"/xfoo", "hello"},
      // The longest of ours and one more byte, and others past a command word.
      {"/xbackwardsX", "abc"},
      {"/xbackwards ", "abc"},
      {"/xkwirlaxx", "abc"},
      {"/xbw x", "abc"},
  };
  for (const auto& c : cases) {
    // The fill is neither NUL nor a byte of these texts, so even a lone terminator would show.
    // Sixteen bytes hold each text, so an untouched buffer can't be put down to lack of room.
    std::vector<char> buffer(16, '\xAA');
    const CommandOutcome outcome =
        HandleCommand(c.word, c.text, 3, buffer.data(), 16, kWindows1252);
    EXPECT_FALSE(outcome.handled) << c.word;
    EXPECT_EQ(outcome.toastMessage, nullptr) << c.word;
    EXPECT_EQ(buffer, std::vector<char>(16, '\xAA')) << c.word;
  }
}

TEST(FindCommand, KnowsSixWholeWordsInAnyLetterCase) {
  const struct {
    const char* word;
    Effect effect;
  } known[] = {
      {"/xmixed", Effect::MixedCase},   {"/xkwirlax", Effect::MixedCase},
      {"/xkwx", Effect::MixedCase},     {"/XMIXED", Effect::MixedCase},
      {"/xKwIrLaX", Effect::MixedCase}, {"/xleet", Effect::Leet},
      {"/xLEET", Effect::Leet},         {"/xbackwards", Effect::Backwards},
      {"/xbw", Effect::Backwards},      {"/XbW", Effect::Backwards},
  };
  for (const auto& k : known) EXPECT_EQ(FindCommand(k.word), k.effect) << k.word;

  // Near misses: a missing or different slash, a space at either end, a shortened or lengthened
  // word. The byte D7 is 'W' (57) with its high bit set, so a case fold that dropped that bit
  // would wrongly find /xbw.
  for (const char* word : {"xmixed", "/xmixed ", "/xmix", "/xleet2", "/xlee", "xleet", "/xleet ",
                           "/xfoo", "", "/", " /xbw", "/xb\xD7", "\\xbw"}) {
    EXPECT_EQ(FindCommand(word), std::nullopt) << word;
  }
}

TEST(ThankYouMessage, EndsWithTheSiteAddress) {
  EXPECT_EQ(ThankYouMessage(Effect::MixedCase), kMixedThanks);
  EXPECT_EQ(ThankYouMessage(Effect::Leet), kLeetThanks);
  EXPECT_EQ(ThankYouMessage(Effect::Backwards), kBackwardsThanks);
}

TEST(HostShowsToasts, FromVersionThreeOnUnsigned) {
  for (const std::uint32_t version : {0u, 1u, 2u}) EXPECT_FALSE(HostShowsToasts(version));
  // Read as signed, the last two values would be negative and fall below 3.
  for (const std::uint32_t version : {3u, 4u, 0x80000000u, 0xFFFFFFFFu}) {
    EXPECT_TRUE(HostShowsToasts(version));
  }
}

using testing::GuardedBuffer;

// The first word of the effect in the command table (a literal, so it ends
// with a NUL).
const char* WordOf(Effect effect) {
  for (const CommandWord& command : kCommandTable) {
    if (command.effect == effect) return command.word.data();
  }
  // An effect without a table entry gives the empty word, which FindCommand is expected to refuse.
  return "";
}

TEST(HandleCommand, WritesTheTextWithOneNulAndNothingMore) {
  GuardedBuffer buffer(64);
  const CommandOutcome outcome =
      HandleCommand("/xleet", "you're a freak", 3, buffer.data(), 64, kWindows1252);
  EXPECT_TRUE(outcome.handled);
  EXPECT_STREQ(outcome.toastMessage, kLeetThanks.c_str());
  EXPECT_EQ(buffer.Mismatch("y0\xFB'r3 4 phr34|<"), "");
}

// The slash is doubled after the rewriting, not before: "me" becomes /\/\3, whose first byte is
// now a slash, and ends as //\/\3. "/me" already starts with one and ends with three. Backwards
// also brings a slash to the front of "abc/", yet it stays single.
TEST(HandleCommand, DoublesALeadingSlashOnLeetOnly) {
  const struct {
    Effect effect;
    const char* text;
    const char* expected;
  } cases[] = {
      {Effect::Leet, "you're a freak", "y0\xFB'r3 4 phr34|<"},
      {Effect::Leet, "me", "//\\/\\3"},
      {Effect::Leet, "/me", "///\\/\\3"},
      {Effect::Leet, "Me", "//\\/\\3"},
      {Effect::Leet, "ok", "0|<"},
      {Effect::Leet, "", ""},
      {Effect::Backwards, "my text", "txet ym"},
      {Effect::Backwards, "abc/", "/cba"},
      {Effect::MixedCase, "/me", "/Me"},
      {Effect::MixedCase, "hello", "HeLlO"},
  };
  for (const auto& c : cases) {
    GuardedBuffer buffer(64);
    EXPECT_TRUE(
        HandleCommand(WordOf(c.effect), c.text, 3, buffer.data(), 64, kWindows1252).handled);
    EXPECT_EQ(buffer.Mismatch(c.expected), "") << c.text;
  }
}

TEST(HandleCommand, AsksForTheToastOfTheEffectWhenTheHostShowsThem) {
  const struct {
    const char* word;
    const std::string* thanks;
  } cases[] = {{"/xmixed", &kMixedThanks},         {"/xkwx", &kMixedThanks},
               {"/xkwirlax", &kMixedThanks},       {"/xleet", &kLeetThanks},
               {"/xbackwards", &kBackwardsThanks}, {"/xbw", &kBackwardsThanks}};
  for (const auto& c : cases) {
    GuardedBuffer buffer(8);
    // An empty text is handled like any other.
    const CommandOutcome shown = HandleCommand(c.word, "", 3, buffer.data(), 8, kWindows1252);
    EXPECT_TRUE(shown.handled) << c.word;
    EXPECT_STREQ(shown.toastMessage, c.thanks->c_str()) << c.word;
    EXPECT_EQ(buffer.Mismatch(""), "") << c.word;

    // Version 2 is the last without toasts: the word is still handled, only the message is null.
    const CommandOutcome quiet = HandleCommand(c.word, "", 2, buffer.data(), 8, kWindows1252);
    EXPECT_TRUE(quiet.handled) << c.word;
    EXPECT_EQ(quiet.toastMessage, nullptr) << c.word;
  }
}

std::string Alternating(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += i % 2 == 0 ? 'A' : 'a';
  return text;
}

// The capacity counts the NUL, so at most capacity - 1 bytes of text remain. Leet of "mm" is two
// replacements of four bytes plus the doubled slash, 9 in all: capacity 10 holds it, while 9 cuts
// inside the second replacement. Backwards keeps the end of the original text, "fed" of "abcdef".
TEST(HandleCommand, CutsWhatDoesNotFitTheCapacity) {
  const struct {
    const char* word;
    std::string text;
    std::size_t capacity;
    std::string expected;
  } cases[] = {
      {"/xleet", "mm", 9, "//\\/\\/\\/"},     // 9 bytes would be needed without the NUL
      {"/xleet", "mm", 10, "//\\/\\/\\/\\"},  // exactly fits
      {"/xbw", "abcdef", 4, "fed"},
      {"/xmixed", "abcdef", 1, ""},
      {"/xmixed", std::string(5000, 'a'), 4096, Alternating(4095)},
      {"/xleet", "xy", 3, "xy"},  // leet keeps an x: one byte each
      {"/xleet", "xyz", 3, "xy"},
      {"/xleet", std::string(4095, 'x'), 4096, std::string(4095, 'x')},
      {"/xleet", std::string(4096, 'x'), 4096, std::string(4095, 'x')},
  };
  for (const auto& c : cases) {
    GuardedBuffer buffer(c.capacity);
    EXPECT_TRUE(
        HandleCommand(c.word, c.text.c_str(), 0, buffer.data(), c.capacity, kWindows1252).handled);
    EXPECT_EQ(buffer.Mismatch(c.expected), "") << c.word << " " << c.capacity;
  }
}

// Texts of every length up to past the widest block's room, on each effect,
// cut at every capacity up to past it and at large ones: the start of what
// the plain models give, then the NUL, and no other byte written.
TEST(HandleCommand, CutsEveryTextAtEveryCapacityAsTheModelsDo) {
  // The first grows fourfold under leet; the second starts with a slash and has an f after a
  // space; the third holds the bytes just outside the letter ranges: @ and [ around A to Z, ` and
  // { around a to z.
  const std::string pieces[] = {"m", "/mw f", "Aa{`@zZ[ fF"};
  GuardedBuffer buffer;
  for (const Effect effect : {Effect::MixedCase, Effect::Leet, Effect::Backwards}) {
    for (const std::string& piece : pieces) {
      // Each length is tried until a little past the widest block, then every seventh, which keeps
      // the nested loops affordable.
      for (std::size_t size = 0; size <= expected::kPastEveryEdge;
           size += size < detail::kWidestBlock + 8 ? 1 : 7) {
        std::string text;
        while (text.size() < size) text += piece[text.size() % piece.size()];
        const std::string whole = reference::Rewritten(effect, text);
        // Starts at 1 because capacity - 1 below would wrap at zero. For leet of "mm", 9 bytes,
        // the capacities run from 1 to 59.
        for (std::size_t capacity = 1; capacity <= whole.size() + 50;
             capacity += capacity < detail::kLargestBlockRoom + detail::kWidestBlock ? 1 : 13) {
          buffer.Reset(capacity);
          ASSERT_TRUE(
              HandleCommand(WordOf(effect), text.c_str(), 3, buffer.data(), capacity, kWindows1252)
                  .handled);
          // substr stops at the end of the string, so a capacity with room to spare expects the
          // whole result.
          ASSERT_EQ(buffer.Mismatch(whole.substr(0, capacity - 1)), "")
              << WordOf(effect) << " " << text << ", capacity " << capacity;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kwirlax
