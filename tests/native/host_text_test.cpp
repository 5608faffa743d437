#include "host/host_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/malformed_utf8.h"
#include "tests/native/table_code_page.h"

namespace kwirlax::host {
namespace {

using testing::TableCodePage;

// Samples of two code pages, the bytes as the systems' tables give them.
TableCodePage Japanese() {
  return TableCodePage(932, {
                                {U'\u3042', "\xE3\x81\x82", "\x82\xA0"},  // あ
                                {U'\u3044', "\xE3\x81\x84", "\x82\xA2"},  // い
                                {U'\u30C6', "\xE3\x83\x86", "\x83\x65"},  // テ, a trail "e"
                                {U'\uFF71', "\xEF\xBD\xB1", "\xB1"},      // ｱ, half width
                            });
}
TableCodePage Russian() {
  return TableCodePage(1251, {
                                 {U'\u043F', "\xD0\xBF", "\xEF"},  // п
                                 {U'\u0440', "\xD1\x80", "\xF0"},  // р
                                 {U'\u0438', "\xD0\xB8", "\xE8"},  // и
                                 {U'\u0432', "\xD0\xB2", "\xE2"},  // в
                                 {U'\u0435', "\xD0\xB5", "\xE5"},  // е
                                 {U'\u0442', "\xD1\x82", "\xF2"},  // т
                             });
}

TEST(HostText, TypedTextReachesThePluginInItsCodePage) {
  const TableCodePage japanese = Japanese();
  const TableCodePage russian = Russian();
  const struct {
    const CodePage* codePage;
    std::string typed, bytes;
    std::size_t lost;
  } cases[] = {
      {&japanese, "", "", 0},
      {&japanese, "/xbw abc", "/xbw abc", 0},
      {&japanese, "\xE3\x81\x82\xE3\x81\x84 a", "\x82\xA0\x82\xA2 a", 0},
      {&japanese,
       "\xE3\x83\x86"
       "e\xEF\xBD\xB1",
       "\x83\x65"
       "e\xB1",
       0},
      {&russian, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!", "\xEF\xF0\xE8\xE2\xE5\xF2!",
       0},
      // What the code page cannot hold, whatever its length in UTF-8: one "?" each.
      {&russian, "\xE3\x81\x82 \xD0\xB2", "? \xE2", 1},
      {&japanese, "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", "caf? ??", 3},
      {&japanese, "\xF0\x9F\x98\x80\xE3\x81\x82", "?\x82\xA0", 1},
      // A question mark typed is no loss.
      {&russian, "?\xD1\x82?", "?\xF2?", 0},
      // Malformed UTF-8: cut short, a stray byte, a lead without its continuation.
      {&russian, "a\xC3", "a?", 1},
      {&russian,
       "\xFF"
       "b",
       "?b", 1},
      {&russian, "\xC3(x\xD1\x82", "?(x\xF2", 1},
      // No character at all: encoded surrogates, a code point past U+10FFFF
      // and an overlong "/", each byte a "?" of its own.
      {&russian, "a\xED\xA0\x80z", "a???z", 3},
      {&russian, "\xED\xBF\xBF", "???", 3},
      {&russian, "\xC0\xAF", "??", 2},
      {&russian, "\xF4\x90\x80\x80z", "????z", 4},
  };
  for (const auto& c : cases) {
    const CodePageText text = InCodePage(c.typed, *c.codePage);
    EXPECT_EQ(text.bytes, c.bytes) << c.typed;
    EXPECT_EQ(text.lostCharacters, c.lost) << c.typed;
    // What lost nothing reads back as it was typed.
    if (c.lost == 0) {
      EXPECT_EQ(c.codePage->Utf8Of(text.bytes), c.typed) << c.typed;
    }
  }
}

// Every kind of malformed UTF-8, typed between letters or at the line's end:
// no character at all, each of its bytes a "?" of its own, counted, in the
// code page and in UTF-16 alike.
TEST(HostText, EachByteOfMalformedUtf8IsAQuestionMark) {
  const TableCodePage russian = Russian();
  for (const ::kwirlax::testing::MalformedUtf8& form : ::kwirlax::testing::kMalformedUtf8) {
    const std::string marks(form.bytes.size(), '?');
    for (const auto& [typed, bytes] :
         {std::pair{"a" + std::string(form.bytes) + "b", "a" + marks + "b"},
          std::pair{"\xD0\xBF" + std::string(form.bytes), "\xEF" + marks}}) {
      const CodePageText text = InCodePage(typed, russian);
      EXPECT_EQ(text.bytes, bytes) << form.kind;
      EXPECT_EQ(text.lostCharacters, form.bytes.size()) << form.kind;
      EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(typed)), russian.Utf8Of(bytes)) << form.kind;
    }
  }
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
