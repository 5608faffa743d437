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

// Each byte of 0x80-0x9F and the character it stands for. The five bytes
// that Windows-1252 leaves unassigned keep their C1 control characters.
// The UTF-8 is the compiler's, from the code points written here.
struct HighByte {
  unsigned char byte;
  const char* utf8;
};
constexpr HighByte kHighBytes[32] = {
    {0x80, u8"\u20AC"}, {0x81, u8"\u0081"}, {0x82, u8"\u201A"}, {0x83, u8"\u0192"},
    {0x84, u8"\u201E"}, {0x85, u8"\u2026"}, {0x86, u8"\u2020"}, {0x87, u8"\u2021"},
    {0x88, u8"\u02C6"}, {0x89, u8"\u2030"}, {0x8A, u8"\u0160"}, {0x8B, u8"\u2039"},
    {0x8C, u8"\u0152"}, {0x8D, u8"\u008D"}, {0x8E, u8"\u017D"}, {0x8F, u8"\u008F"},
    {0x90, u8"\u0090"}, {0x91, u8"\u2018"}, {0x92, u8"\u2019"}, {0x93, u8"\u201C"},
    {0x94, u8"\u201D"}, {0x95, u8"\u2022"}, {0x96, u8"\u2013"}, {0x97, u8"\u2014"},
    {0x98, u8"\u02DC"}, {0x99, u8"\u2122"}, {0x9A, u8"\u0161"}, {0x9B, u8"\u203A"},
    {0x9C, u8"\u0153"}, {0x9D, u8"\u009D"}, {0x9E, u8"\u017E"}, {0x9F, u8"\u0178"},
};

// Bytes outside 0x80-0x9F stand for the code point of the same number.
std::string Utf8OfLatin1(unsigned char byte) {
  if (byte < 0x80) return std::string(1, static_cast<char>(byte));
  return {static_cast<char>(0xC0 | (byte >> 6)), static_cast<char>(0x80 | (byte & 0x3F))};
}

TEST(HostText, EachByteStandsForItsCharacterBothWays) {
  for (const HighByte& entry : kHighBytes) {
    const std::string byte(1, static_cast<char>(entry.byte));
    EXPECT_EQ(Windows1252ToUtf8(byte), entry.utf8) << std::hex << int{entry.byte};
    EXPECT_EQ(Utf8ToWindows1252(entry.utf8), byte) << std::hex << int{entry.byte};
  }
  for (int b = 0; b < 256; ++b) {
    if (b >= 0x80 && b < 0xA0) continue;
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Windows1252ToUtf8(byte), Utf8OfLatin1(static_cast<unsigned char>(b))) << b;
    EXPECT_EQ(Utf8ToWindows1252(Utf8OfLatin1(static_cast<unsigned char>(b))), byte) << b;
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
