#include "host/host_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kwirlax::host {
namespace {

TEST(HostText, ConvertsBetweenUtf8AndWindows1252) {
  const struct {
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {"y0\xC3\xBB'r3", "y0\xFB'r3"},        // û
      {"\xE2\x82\xAC 5", "\x80 5"},          // €
      {"\xC5\xBD\xE2\x84\xA2", "\x8E\x99"},  // Ž ™
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},     {"plain /\\|<", "plain /\\|<"}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.ansi) << c.utf8;
    EXPECT_EQ(Windows1252ToUtf8(c.ansi), c.utf8) << c.utf8;
  }
}

TEST(HostText, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(HostText, UnmappableOrMalformedInputBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToWindows1252("\xE6\x97\xA5!"), "?!");    // 日 has no byte
  EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), "?");  // an emoji
  EXPECT_EQ(Utf8ToWindows1252("a\xC3"), "a?");            // cut short
  EXPECT_EQ(Utf8ToWindows1252("\xFF"
                              "b"),
            "?b");
  EXPECT_EQ(Utf8ToWindows1252("\xC3(x"), "?(x");
}

TEST(HostText, Utf16AndUtf8RoundTrip) {
  const std::string utf8 = "\xC3\xBB \xE2\x82\xAC \xF0\x9F\x98\x80 plain";
  EXPECT_EQ(Utf8ToUtf16(utf8), u"\u00FB \u20AC \U0001F600 plain");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"?");
}

TEST(HostText, Utf16ToUtf8HandlesPairsAndLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"\u00FB\u20AC"), "\xC3\xBB\xE2\x82\xAC");
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(HostText, SplitsAChatLineAtTheFirstSpace) {
  const struct {
    std::string line, word, text;
  } cases[] = {
      {"/xleet you're a freak", "/xleet", "you're a freak"},
      {"/xbw", "/xbw", ""},
      {"/xbw ", "/xbw", ""},
      {"/xmixed  two", "/xmixed", " two"},
  };
  for (const auto& c : cases) {
    const ChatCommand command = SplitChatLine(c.line);
    EXPECT_EQ(command.word, c.word) << c.line;
    EXPECT_EQ(command.text, c.text) << c.line;
  }
}

}  // namespace
}  // namespace kwirlax::host
