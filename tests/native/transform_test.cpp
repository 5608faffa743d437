/*
 * Checks the ASCII letter helpers and the three text effects against results written out by hand.
 * The effects run through the string wrappers of tests/whole_results.h, which size a buffer, have
 * the bounded writer fill it and return it whole, so a wrong length fails just as a wrong byte
 * does. Expected bytes are those of Windows-1252, where leet's u becomes the single byte 0xFB. The
 * tests share no state and may run in any order.
 */
#include "transform/transform.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/whole_results.h"
#include "transform/ascii.h"

namespace kwirlax {
namespace {

struct Case {
  std::string text;
  std::string expected;
};

TEST(Ascii, OnlyAsciiLettersHaveACase) {
  // The counter is an int so that it can reach 256 and end the loop; the ranges are tested on it
  // because a char of 0x80 or more may be negative.
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    const bool upper = b >= 'A' && b <= 'Z';
    const bool lower = b >= 'a' && b <= 'z';
    EXPECT_EQ(IsAsciiLetter(static_cast<unsigned char>(b)), upper || lower) << b;
    EXPECT_EQ(AsciiToUpper(c), lower ? static_cast<char>(b - 0x20) : c) << b;
    EXPECT_EQ(AsciiToLower(c), upper ? static_cast<char>(b + 0x20) : c) << b;
  }
}

TEST(Ascii, EqualsIgnoreAsciiCaseNeedsTheWholeText) {
  EXPECT_TRUE(EqualsIgnoreAsciiCase("/xLeEt", "/xleet"));
  EXPECT_TRUE(EqualsIgnoreAsciiCase("", ""));
  EXPECT_FALSE(EqualsIgnoreAsciiCase("/xleet ", "/xleet"));
  EXPECT_FALSE(EqualsIgnoreAsciiCase("/xlee", "/xleet"));
  // 0xC9 and 0xE9 are a case pair in Windows-1252, but not letters here.
  EXPECT_FALSE(EqualsIgnoreAsciiCase("\xC9", "\xE9"));
  // These two differ by 0x20 just as a letter pair does (0x40 and 0x60), so a comparison that only
  // masks that bit would wrongly match them.
  EXPECT_FALSE(EqualsIgnoreAsciiCase("@", "`"));
}

// The flag starts set and flips at each letter, whatever its case: in "a1b2c" a is raised, b is
// left, c is raised, and the digits do not count.
TEST(ToMixedCase, AlternatesOverTheLettersOfTheWholeText) {
  const Case cases[] = {
      {"hello world", "HeLlO wOrLd"},
      {"abc def", "AbC dEf"},
      {"you're a freak", "YoU'rE a FrEaK"},
      {"HELLO", "HELLO"},  // a capital met while the flag is clear stays one
      {"hELLO", "HELLO"},
      {"a1b2c", "A1b2C"},
      {"\xE9"
       "a",
       "\xE9"
       "A"},  // 0x80-0xFF neither change nor flip the flag
      {"\xFF\x80z[`{@", "\xFF\x80Z[`{@"},
      {"/me", "/Me"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToMixedCase(c.text), c.expected) << c.text;
}

TEST(ToLeet, ReplacesLettersByTheirRows) {
  const Case cases[] = {
      {"you're a freak", "y0\xFB'r3 4 phr34|<"},
      {"HELLO", "H3110"},
      {"abcdefghijklmnopqrstuvwxyz", "4|3(|)3f6h!j|<1/\\/\\|\\|0pqr$7\xFBv\\X/xyz"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "4|3(|)3F6H!J|<1/\\/\\|\\|0PQR$7\xFBV\\X/XYZ"},
      {"wax", "\\X/4x"},  // the produced X is not looked up again
      {"me", "/\\/\\3"},
      {"/me", "//\\/\\3"},
      {"\x80\xFB\xFF 1?", "\x80\xFB\xFF 1?"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLeet(c.text), c.expected) << c.text;
}

TEST(ToLeet, AnFBecomesPhOnlyAtTheStartOrAfterASpace) {
  const Case cases[] = {
      {"off", "0ff"},
      {"fluff",
       "ph1\xFB"
       "ff"},
      {"Fa", "ph4"},
      {"a f", "4 ph"},
      {"mf", "/\\/\\f"},
      {"a\tf", "4\tf"},
      {"a F", "4 ph"},
      {"f f", "ph ph"},
      {"Ff", "phf"},
      {"  f", "  ph"},
      {"\xA0"
       "f",
       "\xA0"
       "f"},
      {"f", "ph"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLeet(c.text), c.expected) << c.text;
}

TEST(ToLeet, FRuleHoldsAcrossSixteenByteBlocks) {
  // The byte before an f may lie in the previous block of the text.
  const std::string x15(15, 'x');
  // With 15 x's the next byte is at offset 15 and the one after it opens the second block at 16,
  // so the f there must look back across the boundary.
  const Case cases[] = {
      {x15 + " f", x15 + " ph"},
      {x15 + "Ff", x15 + "Ff"},
      {x15 + "xf" + x15 + " F", x15 + "xf" + x15 + " ph"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToLeet(c.text), c.expected) << c.text;
}

TEST(ToLeet, GrowsFourfoldOnEmsOnly) {
  for (const std::size_t count : {1000u, 5000u, 100001u}) {
    // Each m becomes the four bytes of its row, so 100001 of them must give 400004.
    EXPECT_EQ(ToLeet(std::string(count, 'm')).size(), 4 * count);
  }
  EXPECT_EQ(ToLeet(std::string(1000, 'M')), [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "/\\/\\";
    return s;
  }());
}

TEST(ToBackwards, ReversesByteForByte) {
  const Case cases[] = {
      {"my text", "txet ym"}, {"x", "x"}, {"", ""}, {"abc/", "/cba"}, {"\xC3\xA9!", "!\xA9\xC3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToBackwards(c.text), c.expected) << c.text;
}

TEST(ToBackwards, ReversesTextsOfAnyLength) {
  for (const std::size_t size : {4095u, 4096u, 100000u}) {
    std::string text(size, 'a');
    // Distinct end bytes must change places, while a NUL left from the wrapper's fill would show
    // among the a's.
    text.front() = '<';
    text.back() = '>';
    std::string expected = text;
    expected.front() = '>';
    expected.back() = '<';
    EXPECT_EQ(ToBackwards(text), expected) << size;
  }
}

}  // namespace
}  // namespace kwirlax
