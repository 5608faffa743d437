// Extended grapheme clusters in UTF-8: the table against the Unicode data
// files, the clusters against every line of GraphemeBreakTest.txt (of the
// table's version), and the writers on every path, cut at every capacity,
// against what the file's own boundary marks give.
#include "transform/grapheme.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/code_page_model.h"
#include "tests/grapheme_break_cases.h"
#include "tests/grapheme_model.h"
#include "tests/guarded_buffer.h"
#include "tests/native/every_path.h"
#include "tests/reference_transforms.h"
#include "transform/ascii.h"
#include "transform/characters.h"
#include "transform/grapheme_table.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

namespace data = model::grapheme;

const CodePage kUtf8 = DescribeCodePage(65001, nullptr, 0, "\xC3\xBB");

using data::BreakCase;
using data::Utf8Of;

const std::vector<BreakCase>& BreakCases() {
  static const std::vector<BreakCase> cases =
      data::ReadBreakCases(data::DataFile("auxiliary/GraphemeBreakTest.txt"));
  return cases;
}

TEST(GraphemeBreakTest, HasTheLinesOfTheTablesVersion) {
  EXPECT_GT(BreakCases().size(), 500u);
  const std::string& version = data::UnicodeData().version;
  const unsigned major = grapheme::table::kUnicodeVersion / 100;
  const unsigned minor = grapheme::table::kUnicodeVersion % 100;
  EXPECT_EQ(version, std::to_string(major) + "." + std::to_string(minor) + ".0")
      << "the table is not of the installed data's version: scripts/generate-grapheme-table";
}

// Every code point, against the files: a run left out, cut short or given
// another property shows here.
TEST(GraphemeTable, GivesEveryCodePointTheDataFilesProperty) {
  const std::pair<data::Property, grapheme::Property> names[] = {
      {data::Other, grapheme::kOther},
      {data::CR, grapheme::kCr},
      {data::LF, grapheme::kLf},
      {data::Control, grapheme::kControl},
      {data::Extend, grapheme::kExtend},
      {data::ZWJ, grapheme::kZwj},
      {data::RI, grapheme::kRegionalIndicator},
      {data::Prepend, grapheme::kPrepend},
      {data::SpacingMark, grapheme::kSpacingMark},
      {data::L, grapheme::kL},
      {data::V, grapheme::kV},
      {data::T, grapheme::kT},
      {data::LV, grapheme::kLv},
      {data::LVT, grapheme::kLvt},
      {data::ExtPict, grapheme::kExtendedPictographic},
  };
  std::size_t wrong = 0;
  for (long c = 0; c < 0x110000; ++c) {
    const data::Property expected = data::PropertyOf(c);
    grapheme::Property wanted = grapheme::kTextEnds;
    for (const auto& name : names) {
      if (name.first == expected) wanted = name.second;
    }
    if (grapheme::PropertyOf(static_cast<std::uint32_t>(c)) != wanted && wrong++ < 10) {
      ADD_FAILURE() << std::hex << "U+" << c << " is " << data::kPropertyNames[expected];
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// The test's own model of the rules, which the other tests lean on.
TEST(GraphemeBreakTest, TheModelGivesTheFilesBoundaries) {
  for (const BreakCase& c : BreakCases()) {
    std::vector<bool> expected;
    for (const auto& cluster : c.clusters) {
      for (std::size_t k = 0; k < cluster.size(); ++k) expected.push_back(k == 0);
    }
    EXPECT_EQ(data::ClusterStarts(c.points), expected) << "line " << c.line;
  }
}

TEST(GraphemeBreakTest, ClusterEndFindsTheFilesClusters) {
  for (const BreakCase& c : BreakCases()) {
    const std::string text = c.Text();
    std::size_t start = 0;
    for (const std::string& cluster : c.ClusterTexts()) {
      ASSERT_LT(start, text.size());
      const std::size_t end = grapheme::ClusterEnd(text.data(), start, text.size());
      EXPECT_EQ(end - start, cluster.size()) << "line " << c.line << " at byte " << start;
      start += cluster.size();
    }
  }
}

// The cut of a text that goes on, unread, past n (the toast record's): the
// clusters that end before the last boundary at or before n, and the last
// one too when nothing may join it: after an LF or a control (GB4). A cut
// inside a character leaves that character out, unread.
TEST(GraphemeBreakTest, CutsOfATextThatGoesOnLeaveOutWhatMayGrow) {
  for (const BreakCase& c : BreakCases()) {
    const std::string text = c.Text();
    std::vector<std::size_t> boundaries{0}, characterStarts{0};
    std::vector<long> points;
    for (const auto& cluster : c.clusters) {
      for (const long point : cluster) {
        characterStarts.push_back(characterStarts.back() + Utf8Of(point).size());
        points.push_back(point);
      }
      boundaries.push_back(characterStarts.back());
    }
    for (std::size_t n = 0; n <= text.size(); ++n) {
      std::size_t k = 0;  // the characters wholly before n
      while (k + 1 < characterStarts.size() && characterStarts[k + 1] <= n) ++k;
      const std::size_t whole = characterStarts[k];
      const data::Property before = k > 0 ? data::PropertyOf(points[k - 1]) : data::Other;
      const bool nothingJoins = before == data::LF || before == data::Control;
      std::size_t expected = 0;
      for (const std::size_t b : boundaries) {
        if (b < whole || (b == whole && (nothingJoins || b == 0))) expected = b;
      }
      EXPECT_EQ(Cut(kUtf8, text.data(), n, n, true), expected)
          << "line " << c.line << " cut at " << n;
    }
  }
}

class Graphemes : public testing::EveryPathTest {};

using SizedWriter = std::size_t (*)(const CodePage&, std::string_view, char*, std::size_t,
                                    TransformPath);
using TerminatedWriter = std::size_t (*)(const CodePage&, const char*, char*, std::size_t,
                                         TransformPath);

// Both writers of an effect at every capacity from 1 to past the result,
// each through a guarded buffer: the expected text is keep(capacity - 1).
template <typename Keep>
void ExpectAtEveryCapacity(SizedWriter sized, TerminatedWriter terminated, const std::string& text,
                           std::size_t whole, TransformPath path, Keep keep, int line) {
  testing::GuardedBuffer buffer;
  for (std::size_t capacity = 1; capacity <= whole + 2; ++capacity) {
    const std::string expected = keep(capacity - 1);
    buffer.Reset(capacity);
    EXPECT_EQ(sized(kUtf8, text, buffer.data(), capacity, path), expected.size());
    ASSERT_EQ(buffer.Mismatch(expected), "") << "line " << line << " capacity " << capacity;
    buffer.Reset(capacity);
    EXPECT_EQ(terminated(kUtf8, text.c_str(), buffer.data(), capacity, path), expected.size());
    ASSERT_EQ(buffer.Mismatch(expected), "")
        << "terminated, line " << line << " capacity " << capacity;
  }
}

// Backwards of each text at every capacity, as the model segments and cuts it.
void ExpectBackwardsAsTheModel(const model::PageName& name, const std::vector<std::string>& texts,
                               TransformPath path) {
  for (const std::string& text : texts) {
    const std::vector<model::Character> backwards =
        model::ModelBackwards(model::Segment(name, text));
    ExpectAtEveryCapacity(
        &WriteBackwards, &WriteBackwardsOfTerminated, text, text.size(), path,
        [&](std::size_t room) { return model::Fitting(backwards, room + 1); }, 0);
  }
}

// Backwards: the file's clusters in reverse order, each keeping its bytes;
// a cut keeps the longest run of whole clusters from the text's end.
TEST_P(Graphemes, BackwardsReversesTheFilesClustersAtEveryCut) {
  for (const BreakCase& c : BreakCases()) {
    const std::vector<std::string> clusters = c.ClusterTexts();
    const auto keep = [&](std::size_t room) {
      std::string kept;
      for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster) {
        if (kept.size() + cluster->size() > room) break;
        kept += *cluster;
      }
      return kept;
    };
    const std::string text = c.Text();
    ExpectAtEveryCapacity(&WriteBackwards, &WriteBackwardsOfTerminated, text, text.size(), path(),
                          keep, c.line);
  }
}

// Mixed case changes only ASCII letters, which are Other before and after:
// the file's clusters, the longest run of whole ones that fits. Leet too,
// but a replacement of more than one byte is clusters of its own but for
// its last byte, which takes the rest of the letter's cluster (and its
// first byte whatever came before the letter in it).
TEST_P(Graphemes, MixedCaseAndLeetCutBetweenTheFilesClusters) {
  for (const BreakCase& c : BreakCases()) {
    std::vector<std::string> mixed, leet;
    std::size_t letters = 0;
    for (const auto& cluster : c.clusters) {
      mixed.emplace_back();
      leet.emplace_back();
      for (const long point : cluster) {
        const std::string bytes = Utf8Of(point);
        mixed.back() += bytes;
        if (point < 0x80 && reference::IsLetter(static_cast<char>(point))) {
          if (letters++ % 2 == 0) mixed.back().back() = AsciiToUpper(mixed.back().back());
          const std::string replaced = reference::Leet("x" + bytes).substr(1);
          for (std::size_t k = 0; k + 1 < replaced.size(); ++k) {
            leet.back() += replaced[k];
            leet.emplace_back();
          }
          leet.back() += replaced.back();
        } else {
          leet.back() += bytes;
        }
      }
    }
    for (const auto& [sized, terminated, units] :
         {std::make_tuple(SizedWriter{&WriteMixedCase},
                          TerminatedWriter{&WriteMixedCaseOfTerminated}, &mixed),
          std::make_tuple(SizedWriter{&WriteLeet}, TerminatedWriter{&WriteLeetOfTerminated},
                          &leet)}) {
      std::size_t whole = 0;
      for (const std::string& unit : *units) whole += unit.size();
      const auto keep = [&, units = units](std::size_t room) {
        std::string kept;
        for (const std::string& unit : *units) {
          if (kept.size() + unit.size() > room) break;
          kept += unit;
        }
        return kept;
      };
      ExpectAtEveryCapacity(sized, terminated, c.Text(), whole, path(), keep, c.line);
    }
  }
}

// What users see as one character, whole in chat lines; and plain ASCII
// with CR LF, one cluster that the byte kernels must not get (about each
// block width, so that it falls in a block and across one).
TEST_P(Graphemes, ChatLinesAndCrLfAgainstTheModel) {
  const model::PageName& name = model::Pages().back();
  ASSERT_EQ(name.number, 65001u);
  const struct {
    std::string text, backwards;
  } lines[] = {
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok", "ko \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},  // 👍🏽
      {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 trip",  // 🇯🇵🇫🇷
       "pirt \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"},
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 family",  // 👨‍👩‍👧
       "ylimaf \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
      {"\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80",  // हिंदी -> दीहिं
       "\xE0\xA4\xA6\xE0\xA5\x80\xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82"},
      {"ok\r\nfine", "enif\r\nko"},
  };
  testing::GuardedBuffer buffer;
  for (const auto& line : lines) {
    buffer.Reset(64);
    WriteBackwards(kUtf8, line.text, buffer.data(), 64, path());
    EXPECT_EQ(buffer.Mismatch(line.backwards), "") << line.text;
    EXPECT_EQ(model::Join(model::ModelBackwards(model::Segment(name, line.text))), line.backwards);
  }
  // Each also after an "é", where the writers go by clusters from the start;
  // the CR also at the last lane of the length pass's steps of four blocks
  // and the LF in the next (the text starts where the allocator puts it,
  // 16-byte aligned at least).
  std::vector<std::string> texts;
  for (const std::size_t at : {0, 1, 15, 16, 31, 32, 33, 63, 64, 100, 127, 128, 191, 255}) {
    std::string text(260, 'q');
    text.replace(at, 2, "\r\n");
    for (const std::string& head : {std::string(), std::string("\xC3\xA9")}) {
      texts.push_back(head + text);
      texts.push_back(head + text.substr(0, at + 2));
      texts.push_back(head + text.substr(0, at + 1));  // a CR last
    }
  }
  for (const std::string& text : texts) {
    const std::vector<model::Character> characters = model::Segment(name, text);
    const std::vector<model::Character> backwards = model::ModelBackwards(characters);
    const std::vector<model::Character> mixed = model::ModelMixedCase(characters);
    const std::vector<model::Character> leet = model::ModelLeet(name, characters);
    ExpectAtEveryCapacity(
        &WriteBackwards, &WriteBackwardsOfTerminated, text, text.size(), path(),
        [&](std::size_t room) { return model::Fitting(backwards, room + 1); }, 0);
    ExpectAtEveryCapacity(
        &WriteMixedCase, &WriteMixedCaseOfTerminated, text, text.size(), path(),
        [&](std::size_t room) { return model::Fitting(mixed, room + 1); }, 0);
    ExpectAtEveryCapacity(
        &WriteLeet, &WriteLeetOfTerminated, text, model::Join(leet).size(), path(),
        [&](std::size_t room) { return model::Fitting(leet, room + 1); }, 0);
  }
}

// Backwards where the walk tells a character's property without the
// table's search: the code points at each edge of the ranges it looks up
// directly (Latin and its marks, the Indic scripts, ZWJ, the variation
// selectors, the emoji and, among them, the regional indicators and skin
// tones), and what joins about them, after a run of ASCII and not, each
// pair of them in turn; and runs of regional indicators of each length to
// five between other characters.
TEST_P(Graphemes, BackwardsAboutTheDirectLookUpsAgainstTheModel) {
  const model::PageName& name = model::Pages().back();
  ASSERT_EQ(name.number, 65001u);
  const long points[] = {'a',     '\r',    '\n',    0x009F,  0x00A0,  0x00A9,  0x00AD,  0x00AE,
                         0x02FF,  0x0300,  0x036F,  0x0370,  0x08FF,  0x0900,  0x0903,  0x0915,
                         0x093F,  0x094D,  0x0D4E,  0x0DFF,  0x0E00,  0x0E31,  0x1100,  0x200C,
                         0x200D,  0x200E,  0x2764,  0xAC00,  0xFDFF,  0xFE00,  0xFE0F,  0xFE10,
                         0x1EFFF, 0x1F000, 0x1F1E5, 0x1F1E6, 0x1F1FF, 0x1F200, 0x1F3FA, 0x1F3FB,
                         0x1F3FF, 0x1F400, 0x1F44D, 0x1FAFF, 0x1FB00};
  std::vector<std::string> texts;
  for (const long first : points) {
    for (const long second : points) {
      const std::string pair = Utf8Of(first) + Utf8Of(second);
      texts.push_back(pair);
      texts.push_back("xy" + pair + "z");
    }
  }
  const std::string flag = Utf8Of(0x1F1EF);  // a regional indicator
  for (std::size_t run = 1; run <= 5; ++run) {
    std::string flags;
    for (std::size_t k = 0; k < run; ++k) flags += flag;
    for (const std::string& before : {std::string(), std::string("ab"), Utf8Of(0x1F44D)}) {
      texts.push_back(before + flags + "c");
      texts.push_back(before + flags + Utf8Of(0x0301));
    }
  }
  ExpectBackwardsAsTheModel(name, texts, path());
}

// Backwards by blocks against the walk (the byte-by-byte path, checked
// against the files above) for every code point from U+0080 on, between
// ASCII letters and in each context whose joining the blocks must tell: after
// a control (GB4), after Extended_Pictographic ZWJ and after ZWJ alone
// (GB11), before ZWJ and an emoji and as the Extend between them (GB11),
// and after a mark. The texts run to a few KiB each, so that each code point
// falls in blocks, at their edges and at each lane.
TEST_P(Graphemes, BackwardsByBlocksTellsEveryCodePointAsTheWalk) {
  const std::string thumb = Utf8Of(0x1F44D), zwj = Utf8Of(0x200D), acute = Utf8Of(0x0301);
  std::string text;
  std::vector<char> blocks, walk;
  std::size_t texts = 0;
  const auto check = [&](long point) {
    blocks.assign(text.size() + 1, '\x7F');
    walk.assign(text.size() + 1, '\x7F');
    const std::size_t n = WriteBackwards(kUtf8, text, blocks.data(), blocks.size(), path());
    ASSERT_EQ(n, WriteBackwards(kUtf8, text, walk.data(), walk.size(), TransformPath::Scalar));
    ASSERT_EQ(std::string(blocks.data(), n + 1), std::string(walk.data(), n + 1))
        << "the text of code points to U+" << std::hex << point;
    text.clear();
    ++texts;
  };
  for (long point = 0x80; point <= 0x10FFFF; ++point) {
    if (point >= 0xD800 && point < 0xE000) continue;
    const std::string c = Utf8Of(point);
    text += "a" + c + "b";
    // The other contexts in the planes that the table holds runs of; every
    // other plane is Other throughout.
    const long plane = point >> 16;
    if (plane <= 1 || plane == 14) {
      text += "\x01" + c + "c" + thumb + zwj + c + "d" + zwj + c + c + zwj + thumb + thumb + c +
              zwj + thumb + "e" + c + acute;
    }
    if (text.size() >= 3000) check(point);
  }
  if (!text.empty()) check(0x10FFFF);
  EXPECT_GT(texts, 0u);
}

// Where the blocks meet clusters, each against the model at every cut, after
// each length of ASCII or accented Latin before it (so that it falls at
// every lane of a block and across each edge): clusters as long as the
// block widths and a lane either side (a letter and acute accents), marks
// at the text's start, emoji with skin tones and ZWJ sequences whose
// joining hangs on what comes before the ZWJ, Devanagari, and what the
// blocks leave to the walk (a flag, CR LF, a control before a mark, a
// Prepend, Hangul, a malformed byte) next to what they take.
TEST_P(Graphemes, BackwardsByBlocksAtTheirEdgesAgainstTheModel) {
  const model::PageName& name = model::Pages().back();
  ASSERT_EQ(name.number, 65001u);
  const std::string acute = Utf8Of(0x0301), zwj = Utf8Of(0x200D), thumb = Utf8Of(0x1F44D),
                    tone = Utf8Of(0x1F3FD), e = Utf8Of(0x00E9);
  std::vector<std::string> pieces = {
      e,
      "e" + acute,
      Utf8Of(0x0915) + Utf8Of(0x094D) + Utf8Of(0x0937) + Utf8Of(0x093F),  // क्षि
      Utf8Of(0x0939) + Utf8Of(0x0942) + Utf8Of(0x0901),                   // हूँ
      thumb + tone,
      thumb + zwj + thumb,
      thumb + tone + zwj + thumb,
      thumb + Utf8Of(0xFE0F) + zwj + thumb,
      "a" + zwj + thumb,
      thumb + Utf8Of(0x093E) + zwj + thumb,  // a spacing mark ends GB11's run
      Utf8Of(0x1F468) + zwj + Utf8Of(0x1F469) + zwj + Utf8Of(0x1F467) + zwj + Utf8Of(0x1F466),
      Utf8Of(0x1F1EF) + Utf8Of(0x1F1F5),
      "\r\n",
      "\x01" + acute,
      Utf8Of(0x0600) + "x",
      Utf8Of(0xAC00) + Utf8Of(0x11A8),
      "\xFF",
      "\x80" + acute,
      Utf8Of(0x00AD) + acute,
  };
  for (const std::size_t length : {15, 16, 17, 31, 32, 33}) {
    std::string cluster = length % 2 == 0 ? e : "a";
    while (cluster.size() < length) cluster += acute;
    pieces.push_back(cluster);
  }
  std::vector<std::string> texts;
  for (const std::string& piece : pieces) {
    texts.push_back(piece + piece + piece + std::string(40, 'z'));  // at the text's start
    for (std::size_t before = 0; before <= 40; ++before) {
      std::string ascii = std::string(before, 'x'), latin;
      while (latin.size() < before) latin += latin.size() % 5 == 0 ? e : "y";
      texts.push_back(ascii + piece + std::string(40, 'z'));
      texts.push_back(latin + piece + "w" + latin + piece + latin);
    }
  }
  ExpectBackwardsAsTheModel(name, texts, path());
}

// Leet of texts long enough that the writer takes runs of them on the byte
// kernels before it goes cluster by cluster near the limit: letters that
// grow fourfold, f after a letter and after a space, u, and clusters of
// marks, emoji, flags and CR LF, every few bytes, so that each capacity puts
// the runs' ends and the cut at another place among them.
TEST_P(Graphemes, LeetOfLongTextsCutBetweenClustersAtEveryCapacity) {
  const model::PageName& name = model::Pages().back();
  ASSERT_EQ(name.number, 65001u);
  const std::string pieces[] = {
      "mmm",
      "e\xCC\x81",  // é as e and a combining acute
      "aff f",
      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",  // 👍🏽
      "uU ",
      "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5",  // 🇯🇵
      "w\r\nk",
      "\xE0\xA4\xB9\xE0\xA4\xBF",  // हि
      "Fm",
      "\xE2\x80\x8D",  // a ZWJ after a letter
  };
  std::vector<std::string> texts;
  for (std::size_t skew = 0; skew < 3; ++skew) {
    std::string text(skew, 'x');
    for (std::size_t k = 0; text.size() < 700; ++k)
      text += pieces[(k * 7 + skew) % std::size(pieces)];
    texts.push_back(text);
  }
  // Letters that grow past twice their bytes, each with a mark that joins
  // its replacement's last byte; and a run of flags, whose pairs a walk that
  // starts inside one would pair otherwise.
  std::string marked, flags = "x";
  for (int k = 0; k < 120; ++k) marked += "mm\xCC\x81";
  for (int k = 0; k < 60; ++k) flags += "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
  texts.push_back(marked);
  texts.push_back(flags + "yy");
  for (std::size_t t = 0; t < texts.size(); ++t) {
    const std::vector<model::Character> leet =
        model::ModelLeet(name, model::Segment(name, texts[t]));
    ExpectAtEveryCapacity(
        &WriteLeet, &WriteLeetOfTerminated, texts[t], model::Join(leet).size(), path(),
        [&](std::size_t room) { return model::Fitting(leet, room + 1); }, static_cast<int>(t));
  }
}

// Where leet's cut meets a cluster or a replacement, the writer goes back
// from the text whose whole replacements fit by the lengths of the bytes it
// leaves out: a letter's marks past the limit, a replacement of four bytes
// or UTF-8's two-byte u across it, an f after a space (two bytes) whose
// space is the last byte kept, a Prepend before a letter, and a limit at
// every byte of an emoji with a skin tone; after nothing, after a
// kernel's block of plain ASCII, and after one of letters that grow.
TEST_P(Graphemes, LeetCutsBackFromTheTextThatFitsAgainstTheModel) {
  const model::PageName& name = model::Pages().back();
  ASSERT_EQ(name.number, 65001u);
  const struct {
    std::string text;
    const char* what;
  } cases[] = {
      {"abe\xCC\x81\xCC\x82z", "e, then two marks"},
      {"ab\xE0\xA4\xB9\xE0\xA4\xBF", "a base, then its vowel sign"},
      {"xm\xCC\x81y", "m's last byte takes the mark"},
      {"xam", "m across the limit"},
      {"nwnw", "n and w across it"},
      {"xu\xCC\x81", "u as C3 BB, with a mark"},
      {"aau", "u as C3 BB"},
      {"u\xF0\x9F\x8F\xBDu", "u and a skin tone"},
      {"ab f", "f after a space"},
      {"ab f\xCC\x81", "f after a space, with a mark"},
      {"a ff", "f after a space, then one after a letter"},
      {"b f\xF0\x9F\x8F\xBDx", "f after a space, with a skin tone"},
      {"af\xCC\x81", "f after a letter, with a mark"},
      {"\xD8\x80m\xCC\x81", "a Prepend, m and a mark"},
      {"x\xD8\x80u\xCC\x81", "a Prepend, u and a mark"},
      {"ok \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ok", "an emoji with a skin tone"},
      {"abc\xCC\x81", "plain ASCII, then a mark"},
  };
  for (const std::string& head : {std::string(), std::string(37, 'q'), std::string(45, 'm')}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(head.size()));
      const std::string text = head + c.text;
      const std::vector<model::Character> leet = model::ModelLeet(name, model::Segment(name, text));
      ExpectAtEveryCapacity(
          &WriteLeet, &WriteLeetOfTerminated, text, model::Join(leet).size(), path(),
          [&](std::size_t room) { return model::Fitting(leet, room + 1); },
          static_cast<int>(head.size()));
    }
  }
}

KWIRLAX_ON_EVERY_PATH(Graphemes);

}  // namespace
}  // namespace kwirlax
