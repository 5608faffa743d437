// The writers in every code page that a system may run in, on every path:
// texts made of the code page's own characters (among them double-byte
// characters whose second byte is an ASCII letter, marks, and malformed
// bytes), against the model over characters of tests/code_page_model.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "plugin/command.h"
#include "tests/block_edge_cases.h"
#include "tests/code_page_model.h"
#include "tests/guarded_buffer.h"
#include "tests/malformed_utf8.h"
#include "tests/native/every_path.h"
#include "tests/native/page_end.h"
#include "tests/reference_transforms.h"
#include "transform/block_contract.h"
#include "transform/characters.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

using namespace model;  // the model's words are this test's

// The plain ASCII runs of the long texts span two of the widest blocks and
// half of the narrowest; the texts that end in a lead byte or an open
// sequence have that many before it.
constexpr std::size_t kLongestAsciiRun = 2 * detail::kWidestBlock + detail::kNarrowestBlock;
constexpr std::size_t kAsciiBeforeTheEnd = 2 * detail::kWidestBlock + 6;
// Texts up to past every block edge are cut at every capacity.
constexpr std::size_t kEveryCapacityUpToText = expected::kPastEveryEdge;

// The characters that texts are made of: ASCII (with the letters that leet
// and the f rule treat apart, and CR and LF, one cluster in UTF-8), then
// the code page's own.
constexpr const char* kAsciiRepertoire[] = {"a", "b", "f", "F", "u", "U", "m", "M", "w",  "x",
                                            "o", "z", "Q", " ", " ", "/", "1", ".", "\r", "\n"};
constexpr std::size_t kAsciiCharacters = std::size(kAsciiRepertoire);

std::vector<std::string> Repertoire(const PageName& page) {
  std::vector<std::string> characters(std::begin(kAsciiRepertoire), std::end(kAsciiRepertoire));
  if (page.number == 65001) {
    // Letters of several scripts, their marks (U+0300, U+0323, Hebrew
    // points, Arabic harakat, Thai vowels and tones, Devanagari signs, a
    // mark past the 16-bit plane), characters of three and four bytes, and
    // what else clusters are made of: a spacing mark (Devanagari's vowel
    // sign I), regional indicators (J, P), emoji with a skin tone, ZWJ and
    // a variation selector, Hangul jamo (L, V, T) and syllables (LV, LVT),
    // and a Prepend (the Arabic number sign).
    for (const long c :
         {0xE9L,   0xFBL,   0x416L,   0x3B1L,  0x5D0L,  0x5D1L,   0x628L,   0x62AL,   0xE01L,
          0xE2BL,  0x915L,  0x3042L,  0x30C6L, 0x4E2DL, 0xAC00L,  0x1F600L, 0x10348L, 0x300L,
          0x301L,  0x323L,  0x5B4L,   0x5BCL,  0x64EL,  0x651L,   0xE31L,   0xE48L,   0xE49L,
          0x941L,  0x94DL,  0x1D167L, 0x20DDL, 0x93FL,  0x1F1EFL, 0x1F1F5L, 0x1F44DL, 0x1F3FDL,
          0x200DL, 0xFE0FL, 0x1100L,  0x1161L, 0x11A8L, 0xAC01L,  0x600L}) {
      std::string utf32(4, '\0');
      for (int k = 0; k < 4; ++k) utf32[k] = static_cast<char>(c >> (8 * k));
      std::string utf8;
      if (Convert("UTF-32LE", "UTF-8", utf32, utf8)) characters.push_back(utf8);
    }
    // Malformed: every kind, among them stray continuations, leads without
    // their continuations (the next character is ASCII or a lead), overlong
    // forms, surrogates, bytes that are never UTF-8.
    for (const testing::MalformedUtf8& form : testing::kMalformedUtf8) {
      characters.emplace_back(form.bytes);
    }
    return characters;
  }
  if (page.leadRanges.empty()) {
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const long point = CodePointOf(page, byte);
      if (point >= 0 && !IsFormatControl(point) && point >= 0xA0) characters.push_back(byte);
    }
    return characters;
  }
  // Pairs whose second byte is an ASCII letter, and others; the single
  // bytes above ASCII that the code page has (932's half-width katakana).
  std::mt19937 random(page.number);
  std::vector<std::string> pairs;
  for (int lead = 0x81; lead < 0xFF; ++lead) {
    if (!IsLeadByte(page, static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail < 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (CodePointOf(page, pair) < 0) continue;
      const bool letter = reference::IsLetter(static_cast<char>(trail));
      if (letter || random() % 64 == 0) pairs.push_back(pair);
    }
  }
  std::shuffle(pairs.begin(), pairs.end(), random);
  pairs.resize(std::min<std::size_t>(pairs.size(), 120));
  characters.insert(characters.end(), pairs.begin(), pairs.end());
  for (int b = 0x80; b < 0x100; ++b) {
    const std::string byte(1, static_cast<char>(b));
    if (!IsLeadByte(page, static_cast<unsigned char>(b)) && CodePointOf(page, byte) >= 0) {
      characters.push_back(byte);
    }
  }
  return characters;
}

// Texts of the code page's characters: short ones of every mixture, long
// ones whose plain ASCII runs span the widest blocks, and ones that end in a
// lead byte or an open sequence.
std::vector<std::string> Texts(const PageName& page) {
  const std::vector<std::string> repertoire = Repertoire(page);
  std::mt19937 random(page.number * 7 + 1);
  std::vector<std::string> texts = {"", "a", "u", "fu", "you're a freak", "ma f"};
  for (int t = 0; t < 60; ++t) {
    std::string text;
    const std::size_t count = random() % (t < 40 ? 24 : 90);
    for (std::size_t k = 0; k < count; ++k) text += repertoire[random() % repertoire.size()];
    texts.push_back(text);
  }
  for (int t = 0; t < 4; ++t) {
    std::string text;
    while (text.size() < 1200) {
      const bool ascii = random() % 2 == 0;
      const std::size_t run = random() % kLongestAsciiRun;
      for (std::size_t k = 0; k < run; ++k) {
        text += ascii ? repertoire[random() % kAsciiCharacters]
                      : repertoire[random() % repertoire.size()];
      }
    }
    texts.push_back(text);
  }
  if (!page.leadRanges.empty()) {
    texts.push_back("ab" + std::string(1, static_cast<char>(page.leadRanges[0])));
    // A pair whose second byte starts a block of plain ASCII that ends the
    // text, at each block width and twice the widest.
    std::vector<std::size_t> asciiRuns = expected::BlockWidths();
    asciiRuns.push_back(2 * detail::kWidestBlock);
    for (const std::size_t ascii : asciiRuns) {
      texts.push_back("ab" + std::string(1, static_cast<char>(page.leadRanges[0])) +
                      std::string(ascii, 'e'));
    }
    // A pair that ends in 0x20 is no space before an f.
    texts.push_back("a" + std::string(1, static_cast<char>(page.leadRanges[0])) + " fa");
    texts.push_back(std::string(kAsciiBeforeTheEnd, 'q') + static_cast<char>(page.leadRanges[0]));
  }
  if (page.number == 65001) {
    texts.push_back("ab\xE3\x81");
    texts.push_back(std::string(kAsciiBeforeTheEnd, 'q') + "\xF0\x9F\x98");
  }
  return texts;
}

using SizedWriter = std::size_t (*)(const CodePage&, std::string_view, char*, std::size_t,
                                    TransformPath);
using TerminatedWriter = std::size_t (*)(const CodePage&, const char*, char*, std::size_t,
                                         TransformPath);

struct Effect3 {
  const char* name;
  SizedWriter sized;
  TerminatedWriter terminated;  // null where there is none
  std::vector<Character> (*model)(const PageName&, const std::vector<Character>&);
};

const Effect3 kEffects[] = {
    {"mixed case", &WriteMixedCase, &WriteMixedCaseOfTerminated,
     [](const PageName&, const std::vector<Character>& c) { return ModelMixedCase(c); }},
    {"leet", &WriteLeet, &WriteLeetOfTerminated, &ModelLeet},
    {"backwards", &WriteBackwards, &WriteBackwardsOfTerminated,
     [](const PageName&, const std::vector<Character>& c) { return ModelBackwards(c); }},
};

class CodePages : public testing::EveryPathTest {};

// Every capacity of a short text, and the capacities about the widest
// blocks and the host's buffer of a long one: the whole characters that
// fit, a NUL, and no other byte of the buffer written.
TEST_P(CodePages, EachEffectKeepsEveryCharacterWholeAtEveryCut) {
  testing::GuardedBuffer buffer;
  for (const PageName& name : Pages()) {
    const CodePage page = Describe(name);
    for (const std::string& text : Texts(name)) {
      const std::vector<Character> characters = Segment(name, text);
      for (const Effect3& effect : kEffects) {
        const std::vector<Character> expected = effect.model(name, characters);
        const std::size_t whole = Join(expected).size();
        std::vector<std::size_t> capacities;
        if (text.size() <= kEveryCapacityUpToText) {
          for (std::size_t c = 1; c <= whole + 2; ++c) capacities.push_back(c);
        } else {
          for (const std::size_t c :
               {std::size_t{1}, std::size_t{2}, std::size_t{3}, 2 * detail::kWidestBlock,
                2 * detail::kWidestBlock + 1, kEveryCapacityUpToText, std::size_t{1023},
                std::size_t{1024}, std::size_t{4096}})
            capacities.push_back(c);
          for (const std::size_t width : expected::BlockWidths()) {
            for (const std::size_t c : {width - 1, width, width + 1}) capacities.push_back(c);
          }
          capacities.push_back(whole + 1);
        }
        for (const std::size_t capacity : capacities) {
          const std::string kept = Fitting(expected, capacity);
          buffer.Reset(capacity);
          const std::size_t written = effect.sized(page, text, buffer.data(), capacity, path());
          ASSERT_EQ(buffer.Mismatch(kept), "")
              << name.number << " " << effect.name << " capacity " << capacity << " text " << text;
          ASSERT_EQ(written, kept.size()) << name.number << " " << effect.name;
          if (effect.terminated == nullptr || text.find('\0') != std::string::npos) continue;
          buffer.Reset(capacity);
          const std::size_t terminatedWritten =
              effect.terminated(page, text.c_str(), buffer.data(), capacity, path());
          ASSERT_EQ(buffer.Mismatch(kept), "")
              << name.number << " " << effect.name << " terminated, capacity " << capacity;
          ASSERT_EQ(terminatedWritten, kept.size());
        }
      }
    }
  }
}

// The one-pass writers read a NUL-terminated text that ends at a page's
// last byte, after a lead byte or an open sequence too, and read no byte of
// the next page: the test would crash.
TEST_P(CodePages, TerminatedTextsAreReadNoFurtherThanTheirPage) {
  testing::PageEnd page;
  ASSERT_TRUE(page.ok());
  for (const PageName& name : Pages()) {
    const CodePage codePage = Describe(name);
    for (const std::string& text : Texts(name)) {
      if (text.size() >= page.size()) continue;
      const char* placed = page.Place(text, 'a');
      const std::vector<Character> characters = Segment(name, text);
      for (const std::size_t capacity : {text.size(), text.size() + 1, std::size_t{4096}}) {
        if (capacity == 0) continue;
        std::vector<char> out(capacity + 1, '\xAA');
        WriteMixedCaseOfTerminated(codePage, placed, out.data(), capacity, path());
        EXPECT_EQ(std::string(out.data()), Fitting(ModelMixedCase(characters), capacity));
        WriteLeetOfTerminated(codePage, placed, out.data(), capacity, path());
        EXPECT_EQ(std::string(out.data()), Fitting(ModelLeet(name, characters), capacity));
      }
    }
  }
}

// The bound that transform.h states for the one-pass writers of mixed case
// and leet: the text up to its NUL or capacity - 1 bytes and, past them,
// only what continues a character open there (in pairs the byte after a lead
// byte; in UTF-8 the bytes that continue a sequence begun before them, each
// read only while the ones before it do, or when none is open the character
// after them, which may join the cluster before it). Each text is placed without a NUL
// against an unreadable page, so that it holds exactly the bytes that the
// bound lets the writer read: one byte more read crashes the test. Its
// result is the model's for the text as it goes on (here with "zzzz").
TEST_P(CodePages, TerminatedWritersReadNoFurtherThanTheirStatedBound) {
  testing::PageEnd pageEnd;
  ASSERT_TRUE(pageEnd.ok());
  const struct {
    std::size_t page;  // in Pages()
    std::string text;  // the bytes that the bound lets the writer read
    std::size_t capacity;
  } cases[] = {
      {0, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", 43},  // 1252: capacity - 1
      {0, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", 20},
      {12, std::string(41, 'a'), 41},   // UTF-8, plain ASCII: and the one after
      {12, "aaaa\xC3\xA9z", 7},         // a character ends at the cut
      {12, "aaaa\xC3\xA9\xCC\x81", 7},  // a mark after it joins it
      {12, "aaa\xCC\x81", 4},           // a mark after the cut joins an ASCII letter
      {12, "aaa\r\n", 5},               // CR LF across the cut
      {12, "aaa\r\n", 4},               // CR LF after the cut
      {12, "aaaa\xE3\x81\x82z", 8},     // a character of three ends at the cut
      {12, "aaaa\xF0\x9F\x8F\xBD", 5},  // the one after it of four bytes (a skin tone)
      {12, "aaaa\xE3\x81\x82", 6},      // open at the cut, then whole
      {12, "aaa\xE3\x81\x82", 5},       // two of it before the cut
      {12, "aa\xF0\x9F\x98\x80", 4},    // four bytes: 3, 2 and 1 past
      {12, "aa\xF0\x9F\x98\x80", 5},
      {12, "aa\xF0\x9F\x98\x80", 6},
      {12, "aaaa\xE3z", 6},                             // broken by the byte past the cut
      {12, "aaa\xE3\x81z", 5},                          // broken by the second past it
      {12, "aaa\xED\xA0", 5},                           // a surrogate: broken at once
      {12, std::string(70, 'a') + "\xE3\x81\x82", 71},  // past the widest block
      {8, "ab\x83\x65", 4},                             // 932: a lead byte before the cut
      {8, "ab\x83\x65", 5},                             // a pair that ends at the cut
      {8, "a\x81\x81z", 4},                             // a second byte that is a lead byte
      {8, "abcdefgh", 9},                               // plain ASCII
      {9, std::string(66, '\xC4'), 66},                 // 936: all lead bytes
      {9, std::string(66, '\xC4') + "z", 67},
  };
  for (const auto& c : cases) {
    const PageName& name = Pages()[c.page];
    const CodePage page = Describe(name);
    const std::vector<Character> characters = Segment(name, c.text + "zzzz");
    const char* placed = pageEnd.PlaceUnterminated(c.text, 'a');
    std::vector<char> out(c.capacity, '\xAA');
    WriteMixedCaseOfTerminated(page, placed, out.data(), c.capacity, path());
    EXPECT_EQ(std::string(out.data()), Fitting(ModelMixedCase(characters), c.capacity))
        << name.number << " mixed case, " << c.capacity << ": " << c.text;
    WriteLeetOfTerminated(page, placed, out.data(), c.capacity, path());
    EXPECT_EQ(std::string(out.data()), Fitting(ModelLeet(name, characters), c.capacity))
        << name.number << " leet, " << c.capacity << ": " << c.text;
  }
}

KWIRLAX_ON_EVERY_PATH(CodePages);

// The character layer against the model's characters: Next from the front
// and Previous from the back find the same ones, and Cut at every byte keeps
// the longest run of them that fits (in UTF-8, of whole clusters).
TEST(CharacterLayer, FindsTheModelsCharactersEitherWayAndCutsBetweenThem) {
  for (const PageName& name : Pages()) {
    const CodePage page = Describe(name);
    for (const std::string& text : Texts(name)) {
      // Cut keeps whole clusters: in UTF-8 it may end only where the next
      // character starts a cluster.
      const std::vector<Character> characters = Segment(name, text);
      std::vector<std::size_t> ends, cuts;
      for (std::size_t k = 0; k < characters.size(); ++k) {
        ends.push_back((ends.empty() ? 0 : ends.back()) + characters[k].bytes.size());
        if (k + 1 == characters.size() || !characters[k + 1].inCluster) cuts.push_back(ends.back());
      }
      std::vector<std::size_t> forwards, backwards;
      for (std::size_t i = 0; i < text.size();)
        forwards.push_back(i += Next(page, text.data(), i, text.size()));
      for (std::size_t i = text.size(); i > 0; i = Previous(page, text.data(), i))
        backwards.insert(backwards.begin(), i);
      EXPECT_EQ(forwards, ends) << name.number << ": " << text;
      EXPECT_EQ(backwards, ends) << name.number << ": " << text;
      for (std::size_t n = 0; n <= text.size(); ++n) {
        std::size_t fits = 0;
        for (const std::size_t end : cuts) fits = end <= n ? end : fits;
        ASSERT_EQ(Cut(page, text.data(), n, text.size(), false), fits)
            << name.number << " " << n << ": " << text;
      }
    }
  }
}

// Windows-1252's rules are the byte rules, and the code page described from
// what a system reports of 1252 is the writers' own default.
TEST(CodePage, Windows1252GivesTheByteRulesWhatever) {
  const PageName* name = &Pages()[0];
  const CodePage described = Describe(*name);
  EXPECT_TRUE(IsPlainCircumflex(described));
  std::string every;
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  for (const std::string& text : {every, std::string("fluff you're a freak, HELLO wax mf")}) {
    std::vector<char> out(4 * text.size() + 2);
    WriteLeet(described, text, out.data(), out.size());
    EXPECT_EQ(std::string(out.data()), reference::Leet(text));
    WriteMixedCase(described, text, out.data(), out.size());
    EXPECT_EQ(std::string(out.data()), reference::MixedCase(text));
    WriteBackwards(described, text, out.data(), out.size());
    EXPECT_EQ(std::string(out.data()), reference::Backwards(text));
  }
}

// What the system reports, described: the form, the lead bytes, u's bytes.
TEST(CodePage, DescribesWhatTheSystemReports) {
  const std::uint8_t japanese[12] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0, 0xA0, 0xA0};
  const CodePage shiftJis = DescribeCodePage(932, japanese, sizeof japanese, "");
  EXPECT_EQ(shiftJis.form, CharacterForm::DoubleByte);
  EXPECT_EQ(shiftJis.u, leet::UForm::AsTyped);
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(shiftJis.IsLead(static_cast<unsigned char>(b)), lead) << b;  // pairs end at 0, 0
  }
  const CodePage utf8 = DescribeCodePage(65001, japanese, 0, "\xC3\xBB");
  EXPECT_EQ(utf8.form, CharacterForm::Utf8);
  EXPECT_EQ(utf8.u, leet::UForm::Utf8Circumflex);
  EXPECT_NE(utf8.form, CharacterForm::SingleByte);
  const CodePage russian = DescribeCodePage(1251, nullptr, 0, "");
  EXPECT_EQ(russian.form, CharacterForm::SingleByte);
  EXPECT_EQ(russian.u, leet::UForm::AsTyped);
  const CodePage vietnamese = DescribeCodePage(1258, nullptr, 0, "\xFB");
  EXPECT_EQ(vietnamese.form, CharacterForm::SingleByteWithMarks);
  EXPECT_EQ(vietnamese.u, leet::UForm::Circumflex);
}

// Hebrew's holam haser for vav (CA, U+05BA), which glibc's table lacks and
// Windows decodes, is a mark like the holam (C9) beside it: it stays after
// its vav. Written out, as the model takes CA from here.
TEST(CodePage, HolamHaserForVavStaysAfterItsLetter) {
  const CodePage hebrew = DescribeCodePage(1255, nullptr, 0, "");
  const struct {
    std::string text, backwards;
  } cases[] = {
      // וֺד וֺ -> וֺ דוֺ
      {"\xE5\xCA\xE3 \xE5\xCA", "\xE5\xCA \xE3\xE5\xCA"},
      // וֹד -> דוֹ
      {"\xE5\xC9\xE3", "\xE3\xE5\xC9"},
  };
  for (const auto& c : cases) {
    for (const TransformPath path : kTransformPaths) {
      testing::GuardedBuffer buffer(c.text.size() + 1);
      EXPECT_EQ(WriteBackwards(hebrew, c.text, buffer.data(), c.text.size() + 1, path),
                c.text.size());
      EXPECT_EQ(buffer.Mismatch(c.backwards), "") << c.text;
    }
  }
}

// The command path in a double-byte code page: the doubled slash of leet,
// and the trail letters that no command takes for letters.
TEST(HandleCommand, KeepsTheCommandsRulesInACodePage) {
  const PageName& name = Pages()[8];  // 932
  const CodePage page = Describe(name);
  const std::string te = BytesOf(name, "\xE3\x83\x86");  // テ: 83 65
  ASSERT_EQ(te, "\x83\x65");
  struct Case {
    const char* word;
    std::string text;
    std::string sent;
  } cases[] = {
      {"/xmixed", te + "st", te + "St"},
      {"/xleet", "me" + te, "//\\/\\3" + te},
      {"/xleet", "your turn", "y0ur 7ur|\\|"},
      {"/xbackwards", "ab" + te, te + "ba"},
  };
  for (const Case& c : cases) {
    char result[64];
    const CommandOutcome outcome =
        HandleCommand(c.word, c.text.c_str(), 3, result, sizeof result, page);
    EXPECT_TRUE(outcome.handled);
    EXPECT_EQ(std::string(result), c.sent) << c.word;
  }
}

}  // namespace
}  // namespace kwirlax
