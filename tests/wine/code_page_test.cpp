// The real DLL in the code page that the locale gives it: each command on
// short chat lines of that code page's languages, cuts at the result capacity
// and at the toast record's 255 bytes that keep whole characters, and leet's
// u in the help box; in UTF-8 also every line of GraphemeBreakTest.txt
// backwards, against the file's own boundaries. CMakeLists.txt runs this
// program once per locale, with --code-page naming the code page that the
// locale must give; the cases of every other code page are skipped. The
// expected bytes were worked out apart from the plug-in (Python's codecs
// segment and decode the texts, unicodedata says which characters are
// marks), and the lead bytes are those that the systems document.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"
#include "host_api/host_interface.h"
#include "tests/expected_texts.h"
#include "tests/grapheme_break_cases.h"
#include "tests/grapheme_model.h"
#include "tests/guarded_buffer.h"

namespace kwirlax::testing {
namespace {

// The code page that this run's locale must give; 0 when none was named.
std::uint32_t expectedCodePage = 0;

struct Line {
  const char* word;
  std::string text;
  std::string expected;
};

// A text of one character many times over, with a head of whole characters:
// head first for mixed case and leet, last for backwards, so that the
// result begins with headOut, then characterOut as often as it fits.
struct LongText {
  const char* word;
  std::string head, character;
  std::string headOut, characterOut;
};

// A toast message: head, then character count times.
struct ToastText {
  std::string head, character;
  std::size_t count;
};

struct Page {
  std::uint32_t number;
  std::vector<unsigned> leadRanges;  // first and last byte of each range
  bool circumflex;                   // whether the code page has "û"
  std::vector<Line> lines;
  std::vector<LongText> longTexts;
  std::vector<ToastText> toasts;
};

// UTF-8 texts that the 65001 cases are made of, one cluster each but for
// the flags: 👍🏽 (a thumb and a skin tone), 🇯🇵 and 🇫🇷 (two regional
// indicators each), 👨‍👩‍👧 (three people joined by ZWJ), हिंदी (ह with
// a vowel sign and anusvara, द with a vowel sign), 😀 (one code point).
const std::string kThumbsUp = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
const std::string kJapanFlag = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
const std::string kFranceFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
const std::string kHindi = "\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80";
const std::string kGrin = "\xF0\x9F\x98\x80";

const Page kPages[] = {
    {1252,
     {},
     true,
     {
         // Café olé, hello -> CaFé oLé, hElLo
         {"/xmixed", "Caf\xE9 ol\xE9, hello", "CaF\xE9 oL\xE9, hElLo"},
         {"/xleet", "you're a freak", "y0\xFB'r3 4 phr34|<"},
         {"/xleet", "Fun for YOU", "ph\xFB|\\| ph0r Y0\xFB"},
         // Café ölé -> élö éfaC
         {"/xbackwards", "Caf\xE9 \xF6l\xE9",
          "\xE9l\xF6 \xE9"
          "faC"},
         // The bytes of テス and 亜 in 932 are single characters here: ƒeƒX, ˆŸ.
         {"/xmixed",
          "\x83"
          "e\x83X abc",
          "\x83"
          "E\x83X AbC"},
         {"/xbackwards",
          "\x83"
          "e\x88\x9F",
          "\x9F\x88"
          "e\x83"},
     },
     {
         {"/xleet", "", "u", "", "\xFB"},
         {"/xbackwards", "a", "\x88", "a", "\x88"},
     },
     {{"", "\x83", 300}}},
    {1251,
     {},
     false,
     {
         // Привет, mike! -> Привет, MiKe!
         {"/xmixed", "\xCF\xF0\xE8\xE2\xE5\xF2, mike!", "\xCF\xF0\xE8\xE2\xE5\xF2, MiKe!"},
         // your turn, друг -> y0ur 7ur|\|, друг
         {"/xleet", "your turn, \xE4\xF0\xF3\xE3", "y0ur 7ur|\\|, \xE4\xF0\xF3\xE3"},
         // Привет, мир -> рим ,тевирП
         {"/xbackwards", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0",
          "\xF0\xE8\xEC ,\xF2\xE5\xE2\xE8\xF0\xCF"},
         // ы u U: the byte that is "û" in 1252 is ы here, and stays it.
         {"/xleet", "\xFB u U", "\xFB u U"},
     },
     {
         // д
         {"/xmixed", "a", "\xE4", "A", "\xE4"},
         {"/xleet", "", "u", "", "u"},
     },
     {{"", "\xE6", 300}}},
    {1255,
     {},
     false,
     {
         // שָׁלוֹם hi -> ih םוֹלשָׁ: qamats and shin dot stay after shin, holam
         // after vav.
         {"/xbackwards", "\xF9\xC8\xD1\xEC\xE5\xC9\xED hi", "ih \xED\xE5\xC9\xEC\xF9\xC8\xD1"},
         {"/xmixed", "shalom \xF9\xC8\xD1\xEC\xE5\xC9\xED ok",
          "ShAlOm \xF9\xC8\xD1\xEC\xE5\xC9\xED Ok"},
         {"/xleet", "you \xF9\xC8\xD1\xEC\xE5\xC9\xED", "y0u \xF9\xC8\xD1\xEC\xE5\xC9\xED"},
     },
     {
         {"/xleet", "", "u", "", "u"},
     },
     {{"", "\xF9", 300}}},
    {1256,
     {},
     true,
     {
         // مَرْحَبًا hi -> ih ابًحَرْمَ: fatha (F3), sukun (FA) and fathatan
         // (F0) stay after their letters.
         {"/xbackwards", "\xE3\xF3\xD1\xFA\xCD\xF3\xC8\xF0\xC7 hi",
          "ih \xC7\xC8\xF0\xCD\xF3\xD1\xFA\xE3\xF3"},
         // shukran شُكْرًا ok -> ShUkRaN شُكْرًا oK
         {"/xmixed", "shukran \xD4\xF5\xDF\xFA\xD1\xF0\xC7 ok",
          "ShUkRaN \xD4\xF5\xDF\xFA\xD1\xF0\xC7 oK"},
         // you شكرا -> y0û شكرا: 1256 has "û" at FB.
         {"/xleet", "you \xD4\xDF\xD1\xC7", "y0\xFB \xD4\xDF\xD1\xC7"},
         // café olé -> CaFé oLé
         {"/xmixed", "caf\xE9 ol\xE9", "CaF\xE9 oL\xE9"},
     },
     {
         // ب
         {"/xbackwards", "a", "\xC8", "a", "\xC8"},
         {"/xleet", "a", "u", "4", "\xFB"},
     },
     {{"", "\xC8", 300}}},
    {1258,
     {},
     true,
     {
         // Xin chào! Bạn khỏe không? -> ?gnôhk eỏhk nạB !oàhc niX: the dot
         // below (F2) stays on a, the hook above (D2) on o.
         {"/xbackwards",
          "Xin ch\xE0o! Ba\xF2n kho\xD2"
          "e kh\xF4ng?",
          "?gn\xF4hk eo\xD2hk na\xF2"
          "B !o\xE0hc niX"},
         // bạn khỏe -> BạN kHỏE: a mark is no letter.
         {"/xmixed",
          "ba\xF2n kho\xD2"
          "e",
          "Ba\xF2N kHo\xD2"
          "E"},
         // cũng vui: u becomes û (FB), the tilde (DE) stays after it.
         {"/xleet", "cu\xDEng vui", "(\xFB\xDE|\\|6 v\xFB!"},
         {"/xbackwards", "cu\xDEng",
          "gnu\xDE"
          "c"},
     },
     {
         {"/xleet", "a", "u", "4", "\xFB"},
     },
     {{"", "\xF4", 300}}},
    {874,
     {},
     false,
     {
         // สวัสดีครับ -> บรัคดีสวัส: mai han-akat (D1) and sara ii (D5) stay
         // after the consonants that they follow.
         {"/xbackwards", "\xCA\xC7\xD1\xCA\xB4\xD5\xA4\xC3\xD1\xBA",
          "\xBA\xC3\xD1\xA4\xB4\xD5\xCA\xC7\xD1\xCA"},
         {"/xmixed", "hi \xCA\xC7\xD1\xCA\xB4\xD5 you", "Hi \xCA\xC7\xD1\xCA\xB4\xD5 YoU"},
         // thank you ขอบคุณ -> 7h4|\||< y0u ขอบคุณ
         {"/xleet", "thank you \xA2\xCD\xBA\xA4\xD8\xB3", "7h4|\\||< y0u \xA2\xCD\xBA\xA4\xD8\xB3"},
     },
     {
         {"/xleet", "", "u", "", "u"},
     },
     {{"", "\xCA", 300}}},
    {932,
     {0x81, 0x9F, 0xE0, 0xFC},
     false,
     {
         // テストです。 unchanged: テ is 83 65, ス 83 58, ト 83 67, 。 81 42.
         {"/xmixed",
          "\x83"
          "e\x83X\x83g\x82\xC5\x82\xB7\x81"
          "B",
          "\x83"
          "e\x83X\x83g\x82\xC5\x82\xB7\x81"
          "B"},
         // ありがとう、thank you -> ありがとう、ThAnK yOu (、 is 81 41)
         {"/xmixed",
          "\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4\x81"
          "Athank you",
          "\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4\x81"
          "AThAnK yOu"},
         // テスト your turn -> テスト y0ur 7ur|\|
         {"/xleet",
          "\x83"
          "e\x83X\x83g your turn",
          "\x83"
          "e\x83X\x83g y0ur 7ur|\\|"},
         {"/xleet",
          "\x83"
          "e\x83X\x83g fun",
          "\x83"
          "e\x83X\x83g phu|\\|"},
         // 炒 me: 炒 is E0 75, its trail a u.
         {"/xleet", "\xE0u me", "\xE0u /\\/\\3"},
         // こんにちは hello -> olleh はちにんこ
         {"/xbackwards", "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD hello",
          "olleh \x82\xCD\x82\xBF\x82\xC9\x82\xF1\x82\xB1"},
         // 炒飯と餃子 -> 子餃と飯炒: lead bytes of both ranges.
         {"/xbackwards", "\xE0u\x94\xD1\x82\xC6\xE9L\x8Eq", "\x8Eq\xE9L\x82\xC6\x94\xD1\xE0u"},
         // 腕 abc -> 腕 AbC (腕 is 98 72)
         {"/xmixed", "\x98r abc", "\x98r AbC"},
     },
     {
         // テ, whose trail is a letter; 亜 (88 9F) and 炒 (E0 75), whose trails
         // are a lead byte and a u.
         {"/xmixed", "",
          "\x83"
          "e",
          "",
          "\x83"
          "e"},
         {"/xmixed", "a",
          "\x83"
          "e",
          "A",
          "\x83"
          "e"},
         {"/xbackwards", "", "\x88\x9F", "", "\x88\x9F"},
         {"/xbackwards", "a", "\x88\x9F", "a", "\x88\x9F"},
         {"/xleet", "", "\xE0u", "", "\xE0u"},
         {"/xleet", "a", "\xE0u", "4", "\xE0u"},
     },
     {
         {"",
          "\x83"
          "e",
          200},
         {"a", "\x88\x9F", 200},
         {"a",
          "\x83"
          "e",
          127},               // exactly 255 bytes
         {"", "\xE0u", 127},  // 254 bytes
     }},
    {936,
     {0x81, 0xFE},
     false,
     {
         // 謝謝 thank you -> 謝謝 ThAnK yOu (謝 is D6 78)
         {"/xmixed", "\xD6x\xD6x thank you", "\xD6x\xD6x ThAnK yOu"},
         // 說 fun 學 -> 說 phu|\| 學 (說 is D5 66, 學 8C 57)
         {"/xleet",
          "\xD5"
          "f fun \x8CW",
          "\xD5"
          "f phu|\\| \x8CW"},
         // 謝謝你 ok -> ko 你謝謝
         {"/xbackwards", "\xD6x\xD6x\xC4\xE3 ok", "ko \xC4\xE3\xD6x\xD6x"},
         // 你好 hi -> ih 好你
         {"/xbackwards", "\xC4\xE3\xBA\xC3 hi", "ih \xBA\xC3\xC4\xE3"},
     },
     {
         {"/xmixed", "", "\xD6x", "", "\xD6x"},
         {"/xmixed", "a", "\xD6x", "A", "\xD6x"},
         {"/xbackwards", "a", "\xC4\xE3", "a", "\xC4\xE3"},
     },
     {
         {"", "\xD6x", 200},
         {"a", "\xC4\xE3", 200},
     }},
    {949,
     {0x81, 0xFE},
     false,
     {
         // 똠방 thank you -> 똠방 ThAnK yOu (똠 is 8C 63)
         {"/xmixed",
          "\x8C"
          "c\xB9\xE6 thank you",
          "\x8C"
          "c\xB9\xE6 ThAnK yOu"},
         // 쌰 your 똠 -> 쌰 y0ur 똠 (쌰 is 9B 58)
         {"/xleet",
          "\x9BX your \x8C"
          "c",
          "\x9BX y0ur \x8C"
          "c"},
         // 안녕 똠쌰 -> 쌰똠 녕안
         {"/xbackwards",
          "\xBE\xC8\xB3\xE7 \x8C"
          "c\x9BX",
          "\x9BX\x8C"
          "c \xB3\xE7\xBE\xC8"},
     },
     {
         {"/xleet", "",
          "\x8C"
          "c",
          "",
          "\x8C"
          "c"},
         {"/xbackwards", "a", "\xBE\xC8", "a", "\xBE\xC8"},
     },
     {
         {"", "\x9BX", 200},
         {"a", "\xBE\xC8", 200},
     }},
    {950,
     {0x81, 0xFE},
     false,
     {
         // 你 thank you -> 你 ThAnK yOu (你 is A7 41): its trail would turn the
         // alternation.
         {"/xmixed",
          "\xA7"
          "A thank you",
          "\xA7"
          "A ThAnK yOu"},
         // 你好 you -> 你好 y0u (好 is A6 6E)
         {"/xleet",
          "\xA7"
          "A\xA6n you",
          "\xA7"
          "A\xA6n y0u"},
         // 你好嗎 ok -> ko 嗎好你
         {"/xbackwards",
          "\xA7"
          "A\xA6n\xB6\xDC ok",
          "ko \xB6\xDC\xA6n\xA7"
          "A"},
     },
     {
         {"/xmixed", "a",
          "\xA7"
          "A",
          "A",
          "\xA7"
          "A"},
         {"/xbackwards", "", "\xC1\xC2", "", "\xC1\xC2"},
     },
     {
         {"",
          "\xA7"
          "A",
          200},
         {"a", "\xC1\xC2", 200},
     }},
    {65001,
     {},
     true,
     {
         // नमस्ते ji -> ij तेस्मन: the virama and the vowel sign stay after
         // their consonants.
         {"/xbackwards",
          "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 ji",
          "ij \xE0\xA4\xA4\xE0\xA5\x87\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xAE\xE0\xA4\xA8"},
         // your नमस्ते -> y0ûr नमस्ते, û as C3 BB
         {"/xleet", "your \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
          "y0\xC3\xBBr \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87"},
         {"/xmixed",
          "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 hello",
          "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 HeLlO"},
         // Malformed bytes pass through as they came.
         {"/xleet", "u\xC3 \xE0\xA4u", "\xC3\xBB\xC3 \xE0\xA4\xC3\xBB"},
         // Emoji sequences, flags and Indic text are no letters: mixed case
         // goes on across them, leet leaves them as they are.
         {"/xmixed", kThumbsUp + " ok", kThumbsUp + " Ok"},
         {"/xmixed", kJapanFlag + kFranceFlag + " trip", kJapanFlag + kFranceFlag + " TrIp"},
         {"/xmixed", kFamily + " family", kFamily + " FaMiLy"},
         {"/xmixed", "a" + kThumbsUp + "b" + kHindi + "c" + kJapanFlag + "d",
          "A" + kThumbsUp + "b" + kHindi + "C" + kJapanFlag + "d"},
         {"/xleet", kThumbsUp + " ok", kThumbsUp + " 0|<"},
         {"/xleet", kJapanFlag + kFranceFlag + " trip", kJapanFlag + kFranceFlag + " 7r!p"},
         {"/xleet", kFamily + " family", kFamily + " ph4/\\/\\!1y"},
         {"/xleet", kHindi + " fun", kHindi + " ph\xC3\xBB|\\|"},
         // ok 😀 -> 😀 ko
         {"/xbackwards", "ok " + kGrin, kGrin + " ko"},
     },
     {
         {"/xleet", "", "u", "", "\xC3\xBB"},
         {"/xleet", "a", "u", "4", "\xC3\xBB"},
         // After a character that is not ASCII, the rest is leet character by
         // character: न, then न4, before the u's.
         {"/xleet", "\xE0\xA4\xA8", "u", "\xE0\xA4\xA8", "\xC3\xBB"},
         {"/xleet",
          "\xE0\xA4\xA8"
          "a",
          "u",
          "\xE0\xA4\xA8"
          "4",
          "\xC3\xBB"},
         {"/xbackwards", "", "\xE0\xA4\xA8", "", "\xE0\xA4\xA8"},
         {"/xbackwards", "a", "\xE0\xA4\xA8", "a", "\xE0\xA4\xA8"},
         {"/xmixed", "a", kGrin, "A", kGrin},
         {"/xleet", "u", kGrin, "\xC3\xBB", kGrin},
         {"/xbackwards", "a", kGrin, "a", kGrin},
     },
     {
         {"", "\xE0\xA4\xA8", 100},
         {"a", "\xE0\xA4\xA8", 100},
         {"aa", "\xE0\xA4\xA8", 100},
         {"", kGrin, 100},     // 252 bytes
         {"a", kGrin, 100},    // 253
         {"aaa", kGrin, 100},  // exactly 255
     }},
};

// Backwards keeps whole extended grapheme clusters (worked out from the
// Unicode rules): a skin tone stays on its emoji, regional indicators pair
// into flags from the start, a ZWJ sequence and an Indic syllable with its
// vowel signs stay whole.
struct ClusterLines {
  std::uint32_t number;
  std::vector<Line> lines;
};

const ClusterLines kClusterLines[] = {
    {65001,
     {
         {"/xbackwards", kThumbsUp + " ok", "ko " + kThumbsUp},
         {"/xbackwards", kJapanFlag + kFranceFlag + " trip", "pirt " + kFranceFlag + kJapanFlag},
         // 🇯🇵🇫: the third indicator has no pair.
         {"/xbw", kJapanFlag + "\xF0\x9F\x87\xAB", "\xF0\x9F\x87\xAB" + kJapanFlag},
         {"/xbackwards", kFamily + " family", "ylimaf " + kFamily},
         // हिंदी -> दीहिं
         {"/xbackwards", kHindi, "\xE0\xA4\xA6\xE0\xA5\x80\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82"},
         {"/xbw", kHindi + " " + kThumbsUp,
          kThumbsUp + " \xE0\xA4\xA6\xE0\xA5\x80\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82"},
     }},
};

// Names the case in messages, for the object that it is.
void PrintTo(const Page& page, std::ostream* os) { *os << "code page " << page.number; }

std::string Repeat(const std::string& piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// head, then as many whole characters as fit with it in room bytes.
std::string WholeCut(const std::string& head, const std::string& character, std::size_t count,
                     std::size_t room) {
  const std::size_t fits = (room - head.size()) / character.size();
  return head + Repeat(character, count < fits ? count : fits);
}

class InLocale : public PluginTest, public ::testing::WithParamInterface<Page> {
 protected:
  void SetUp() override {
    if (GetParam().number != expectedCodePage) {
      GTEST_SKIP() << "this run is for code page " << expectedCodePage;
    }
    ASSERT_EQ(GetACP(), GetParam().number) << "the locale gives another code page";
    PluginTest::SetUp();
  }

  std::uint32_t Run(const char* word, const std::string& text) {
    buffer_.Reset(2 * kResultCapacity);
    return ParseCommand(word, text.c_str(), buffer_.data());
  }

  GuardedBuffer buffer_;
};

// What the tests rest on: the locale gives the code page, and the system
// reports its lead bytes as documented.
TEST_P(InLocale, GivesTheCodePageAndItsLeadBytes) {
  CPINFO info{};
  ASSERT_TRUE(GetCPInfo(GetACP(), &info));
  std::vector<unsigned> ranges;
  for (std::size_t i = 0; i + 1 < MAX_LEADBYTES; i += 2) {
    if (info.LeadByte[i] == 0 && info.LeadByte[i + 1] == 0) break;
    ranges.push_back(info.LeadByte[i]);
    ranges.push_back(info.LeadByte[i + 1]);
  }
  EXPECT_EQ(ranges, GetParam().leadRanges);
}

TEST_P(InLocale, RewritesChatLinesKeepingEveryCharacter) {
  for (const Line& line : GetParam().lines) {
    ASSERT_EQ(Run(line.word, line.text), 1u) << line.word;
    EXPECT_EQ(buffer_.Mismatch(line.expected), "") << line.word << " " << line.text;
  }
}

// Backwards keeps extended grapheme clusters whole, not only marks.
TEST_P(InLocale, ReversesWholeGraphemeClusters) {
  for (const ClusterLines& page : kClusterLines) {
    if (page.number != GetParam().number) continue;
    for (const Line& line : page.lines) {
      ASSERT_EQ(Run(line.word, line.text), 1u) << line.word;
      EXPECT_EQ(buffer_.Mismatch(line.expected), "") << line.word << " " << line.text;
    }
  }
}

// Every line of GraphemeBreakTest.txt that a UTF-8 text holds, backwards:
// the file's clusters in reverse order, each keeping its bytes. Then the
// line again with padding after it, as long as puts the end of the result
// capacity at each byte of the reversed line and past its end: the result is
// the padding, then the longest run of whole reversed clusters that fits.
// The padding starts with a tab, a control that no cluster takes in, so
// that the line keeps the file's boundaries (a last Prepend would take a
// letter).
TEST_P(InLocale, ReversesEveryLineOfTheGraphemeBreakTestAtEveryCut) {
  if (GetParam().number != 65001) GTEST_SKIP() << "the file's texts are UTF-8";
  namespace data = model::grapheme;
  // The data files' folder as Wine's drive of the whole file system has it.
  const std::vector<data::BreakCase> cases =
      data::ReadBreakCases("Z:" + data::DataFile("auxiliary/GraphemeBreakTest.txt"));
  ASSERT_GT(cases.size(), 500u);
  constexpr std::size_t kRoom = kResultCapacity - 1;
  std::size_t cuts = 0, failures = 0;
  const auto expect = [&](const char* word, const std::string& text, const std::string& expected,
                          int line, std::size_t padding) {
    const std::uint32_t handled = Run(word, text);
    const std::string mismatch = handled == 1u ? buffer_.Mismatch(expected) : "not handled";
    if (!mismatch.empty() && failures++ < 10) {
      ADD_FAILURE() << word << " of line " << line << " and " << padding
                    << " bytes of padding: " << mismatch;
    }
  };
  for (const data::BreakCase& c : cases) {
    const std::vector<std::string> clusters = c.ClusterTexts();
    const std::string text = c.Text();
    const auto reversed = [&](std::size_t room) {
      std::string kept;
      for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster) {
        if (kept.size() + cluster->size() > room) break;
        kept += *cluster;
      }
      return kept;
    };
    for (const char* word : {"/xbackwards", "/xbw"}) {
      expect(word, text, reversed(text.size()), c.line, 0);
      for (std::size_t lineRoom = 0; lineRoom <= text.size(); ++lineRoom) {
        const std::size_t letters = kRoom - lineRoom - 1;
        expect(word, text + "\t" + std::string(letters, 'a'),
               std::string(letters, 'a') + "\t" + reversed(lineRoom), c.line, letters + 1);
        ++cuts;
      }
    }
  }
  EXPECT_EQ(failures, 0u);
  std::printf("%zu lines, each whole and at %zu cuts, by both words\n", cases.size(), cuts / 2);
}

// Texts whose results pass the result capacity, cut to the whole
// characters that fit before the NUL: with and without a head of one byte,
// so that the room ends once between characters and once inside one.
TEST_P(InLocale, CutsLongTextsAtWholeCharacters) {
  for (const LongText& c : GetParam().longTexts) {
    const std::size_t count = kResultCapacity / c.characterOut.size() + 50;
    const std::string body = Repeat(c.character, count);
    const bool backwards = std::string_view(c.word) == "/xbackwards";
    ASSERT_EQ(Run(c.word, backwards ? body + c.head : c.head + body), 1u);
    EXPECT_EQ(buffer_.Mismatch(WholeCut(c.headOut, c.characterOut, count, kResultCapacity - 1)), "")
        << c.word << " of '" << c.head << "' and " << count << " of '" << c.character << "'";
  }
}

// The 8-bit record holds the whole characters that fit 255 bytes, then zeros
// to the end of its text; the message points at that copy.
TEST_P(InLocale, ToastRecordKeepsWholeCharacters) {
  ToastReceiver receiver;
  for (const ToastText& c : GetParam().toasts) {
    receiver.Clear();
    const std::string message = c.head + Repeat(c.character, c.count);
    CallStdcall(Export(kDisplayToast), message.c_str(), "title", "link", 1u);
    ASSERT_EQ(receiver.toasts().size(), 1u);
    const ReceivedToast& toast = receiver.toasts().back();
    ASSERT_EQ(toast.record.size(), kToastRecordSize);
    std::string kept = WholeCut(c.head, c.character, c.count, kToastTextUnits - 1);
    // In UTF-8 the last character that fits is a cluster that a mark past
    // the 255 bytes, unread, would extend: it is left out too.
    if (GetParam().number == 65001 && message.size() >= kToastTextUnits - 1) {
      kept.resize(kept.size() - c.character.size());
    }
    std::vector<unsigned char> text(kToastTextUnits, 0);
    std::memcpy(text.data(), kept.data(), kept.size());
    EXPECT_EQ(
        std::vector<unsigned char>(toast.record.begin() + kMessageTextOffset, toast.record.end()),
        text)
        << "'" << c.head << "' and " << c.count << " of '" << c.character << "'";
    EXPECT_EQ(ReadU32(toast.record, kMessageOffset), toast.wParam + kMessageTextOffset);
    EXPECT_EQ(toast.message, kept);
  }
}

// The help box, read by a hook once it has set itself up, as the user sees
// it: in UTF-16, after the system has read the plug-in's bytes in its code
// page.
std::u16string shownText;
bool boxSeen = false;
HHOOK boxHook = nullptr;

LRESULT CALLBACK ReadAndCloseBox(int code, WPARAM wParam, LPARAM lParam) {
  const auto& call = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && call.message == WM_INITDIALOG && !boxSeen) {
    boxSeen = true;
    wchar_t buffer[2048] = {};
    GetDlgItemTextW(call.hwnd, 0xFFFF, buffer, 2048);  // the box's text control
    for (const wchar_t* p = buffer; *p != 0; ++p) shownText += static_cast<char16_t>(*p);
    PostMessageA(call.hwnd, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(boxHook, code, wParam, lParam);
}

// Shows a box on the one desktop: registered apart, taking turns with the
// other tests that do.
class HelpBoxInLocale : public InLocale {};

TEST_P(HelpBoxInLocale, ShowsLeetsUAsTheCodePageHasIt) {
  if (!expected::HelpTextFitsThisBuild()) GTEST_SKIP() << "a build for another site";
  // The help text is ASCII but for leet's "û" (0xFB in 1252), which reads
  // y0û'r3 where the code page has it, and y0u'r3 where it has none.
  std::u16string wanted;
  for (const char c : expected::HelpText()) {
    const auto byte = static_cast<unsigned char>(c);
    wanted +=
        byte == 0xFB ? (GetParam().circumflex ? u'\u00FB' : u'u') : static_cast<char16_t>(byte);
  }
  shownText.clear();
  boxSeen = false;
  boxHook = SetWindowsHookExA(WH_CALLWNDPROCRET, &ReadAndCloseBox, nullptr, GetCurrentThreadId());
  ASSERT_NE(boxHook, nullptr);
  const std::uint32_t result = CallStdcall(Export(kConfigure));
  UnhookWindowsHookEx(boxHook);
  ASSERT_TRUE(boxSeen);
  EXPECT_EQ(result, static_cast<std::uint32_t>(IDOK));
  EXPECT_EQ(shownText, wanted);
}

std::string PageName(const ::testing::TestParamInfo<Page>& info) {
  return "CodePage" + std::to_string(info.param.number);
}

INSTANTIATE_TEST_SUITE_P(, InLocale, ::testing::ValuesIn(kPages), PageName);
INSTANTIATE_TEST_SUITE_P(, HelpBoxInLocale, ::testing::ValuesIn(kPages), PageName);

}  // namespace
}  // namespace kwirlax::testing

// --code-page=N names the code page that the locale must give.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  constexpr std::string_view kOption = "--code-page=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, kOption.size()) == kOption) {
      kwirlax::testing::expectedCodePage =
          static_cast<std::uint32_t>(std::strtoul(argv[i] + kOption.size(), nullptr, 10));
    }
  }
  return RUN_ALL_TESTS();
}
