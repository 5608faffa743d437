// Malformed UTF-8 through every writer of code page 65001, on every path:
// each byte of a malformed sequence is a character of its own, which
// backwards reverses with the rest and a cut may end after; and a cut where
// the text goes on, inside a sequence. Each sequence
// stands between letters, at the text's end, before a NUL, and after plain
// ASCII runs that end at each block's edge; expected results from the model
// of tests/code_page_model.h, which glibc's iconv segments.
#include "tests/malformed_utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/block_edge_cases.h"
#include "tests/code_page_model.h"
#include "tests/guarded_buffer.h"
#include "tests/native/every_path.h"
#include "transform/block_contract.h"
#include "transform/characters.h"
#include "transform/code_page.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

using namespace model;

const PageName& Utf8Page() {
  for (const PageName& page : Pages()) {
    if (page.number == 65001) return page;
  }
  std::abort();
}

// The texts that hold one malformed sequence.
std::vector<std::string> TextsAround(std::string_view malformed) {
  const std::string bytes(malformed);
  std::vector<std::string> texts = {
      bytes,
      "x" + bytes + "y",
      "x" + bytes,
      "x" + bytes + std::string(1, '\0') + "y",
      // A well-formed character on either side.
      "\xC3\xBB" + bytes + "\xE3\x83\x86" + "u",
      // After a letter, before a mark that joins the byte before it:
      // Devanagari's ka and vowel sign i, an emoji and a skin tone.
      "\xE0\xA4\x95" + bytes + "\xE0\xA4\xBF",
      "\xF0\x9F\x91\x8D" + bytes + "\xF0\x9F\x8F\xBD",
      bytes + bytes,
  };
  std::vector<std::size_t> runs = expected::BlockWidths();
  runs.push_back(detail::kWidestStep);
  for (const std::size_t width : runs) {
    for (const std::size_t run : {width - 1, width, width + 1}) {
      const std::string ascii(run, 'a');
      texts.push_back(ascii + bytes + "y");
      texts.push_back(ascii + bytes);
      texts.push_back(ascii + "b" + bytes + std::string(1, '\0'));
    }
  }
  return texts;
}

using SizedWriter = std::size_t (*)(const CodePage&, std::string_view, char*, std::size_t,
                                    TransformPath);
using TerminatedWriter = std::size_t (*)(const CodePage&, const char*, char*, std::size_t,
                                         TransformPath);

struct Writer {
  const char* name;
  SizedWriter sized;
  TerminatedWriter terminated;
  std::vector<Character> (*model)(const PageName&, const std::vector<Character>&);
};

const Writer kWriters[] = {
    {"mixed case", &WriteMixedCase, &WriteMixedCaseOfTerminated,
     [](const PageName&, const std::vector<Character>& c) { return ModelMixedCase(c); }},
    {"leet", &WriteLeet, &WriteLeetOfTerminated, &ModelLeet},
    {"backwards", &WriteBackwards, &WriteBackwardsOfTerminated,
     [](const PageName&, const std::vector<Character>& c) { return ModelBackwards(c); }},
};

class MalformedUtf8 : public testing::EveryPathTest {};

// The model itself takes each byte of every sequence of the table for a
// character of its own: the table holds no well-formed sequence.
TEST(MalformedUtf8Table, EachByteIsACharacterOfItsOwnToTheModel) {
  for (const testing::MalformedUtf8& form : testing::kMalformedUtf8) {
    const std::string text = "x" + std::string(form.bytes) + "y";
    EXPECT_EQ(Segment(Utf8Page(), text).size(), form.bytes.size() + 2) << form.kind;
  }
}

TEST_P(MalformedUtf8, EachWriterKeepsEveryByteACharacterAtEveryCut) {
  const PageName& name = Utf8Page();
  const CodePage page = Describe(name);
  testing::GuardedBuffer buffer;
  for (const testing::MalformedUtf8& form : testing::kMalformedUtf8) {
    for (const std::string& text : TextsAround(form.bytes)) {
      // The one-pass writers read up to the NUL.
      const std::string terminated = text.substr(0, text.find('\0'));
      const std::vector<Character> characters = Segment(name, text);
      const std::vector<Character> terminatedCharacters = Segment(name, terminated);
      for (const Writer& writer : kWriters) {
        const std::vector<Character> expected = writer.model(name, characters);
        const std::vector<Character> terminatedExpected = writer.model(name, terminatedCharacters);
        for (std::size_t capacity = 1; capacity <= Join(expected).size() + 2; ++capacity) {
          const std::string kept = Fitting(expected, capacity);
          buffer.Reset(capacity);
          ASSERT_EQ(writer.sized(page, text, buffer.data(), capacity, path()), kept.size())
              << writer.name << ", " << form.kind << ", capacity " << capacity;
          ASSERT_EQ(buffer.Mismatch(kept), "")
              << writer.name << ", " << form.kind << ", capacity " << capacity;
          const std::string terminatedKept = Fitting(terminatedExpected, capacity);
          buffer.Reset(capacity);
          ASSERT_EQ(writer.terminated(page, terminated.c_str(), buffer.data(), capacity, path()),
                    terminatedKept.size())
              << writer.name << " of a terminated text, " << form.kind << ", capacity " << capacity;
          ASSERT_EQ(buffer.Mismatch(terminatedKept), "")
              << writer.name << " of a terminated text, " << form.kind << ", capacity " << capacity;
        }
      }
    }
  }
}

KWIRLAX_ON_EVERY_PATH(MalformedUtf8);

// Whether bytes start a well-formed character that goes on past them, to
// iconv: some continuation bytes after them complete one.
bool OpensACharacter(const std::string& bytes) {
  for (std::size_t more = 1; bytes.size() + more <= 4; ++more) {
    for (int next = 0x80; next <= 0xBF; ++next) {
      const std::string whole = bytes + static_cast<char>(next) + std::string(more - 1, '\x80');
      if (CodePointOf(Utf8Page(), whole) >= 0) return true;
    }
  }
  return false;
}

// A text cut between sequences where it goes on, as the toast's cut first
// makes it (the clusters' rule comes after), inside each malformed sequence
// and each well-formed character at the edges of the ranges: only bytes that
// may be the start of a character that needs the bytes past the cut are
// left out.
TEST(SequenceCut, LeavesOutOnlyWhatMayStartACharacterPastTheCut) {
  std::vector<std::string> sequences;
  for (const testing::MalformedUtf8& form : testing::kMalformedUtf8) {
    sequences.emplace_back(form.bytes);
  }
  for (const char* whole :
       {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xE3\x81\x82", "\xED\x9F\xBF", "\xEE\x80\x80",
        "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}) {
    sequences.emplace_back(whole);
  }
  for (const std::string& sequence : sequences) {
    for (std::size_t k = 1; k <= sequence.size(); ++k) {
      for (const std::string& before : {std::string("ab"), std::string("\xC3\xBB")}) {
        const std::string text = before + sequence.substr(0, k);
        const std::size_t n = text.size();
        std::size_t expected = n;
        for (std::size_t open = 3; open >= 1; --open) {
          if (open <= n && OpensACharacter(text.substr(n - open))) {
            expected = n - open;
            break;
          }
        }
        EXPECT_EQ(utf8::SequenceCut(BytesOf(text.data()), n, n, true), expected)
            << "the first " << k << " bytes of a sequence of " << sequence.size();
        EXPECT_EQ(utf8::SequenceCut(BytesOf(text.data()), n, n, false), n);
      }
    }
  }
}

}  // namespace
}  // namespace kwirlax
