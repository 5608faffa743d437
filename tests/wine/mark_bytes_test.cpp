// The marks of each single-byte code page are the bytes that the system
// decodes to a combining mark: every byte 0x80-0xFF through
// MultiByteToWideChar, whose tables follow Windows', against the general
// categories of the Unicode Character Database.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "transform/code_page.h"

namespace kwirlax::testing {
namespace {

struct CodePointRange {
  std::uint32_t first, last;
};

// The code points of general category Mn or Me in the blocks below, from
// UnicodeData.txt (Unicode 15.0).
constexpr CodePointRange kMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0711, 0x0711},
    {0x0730, 0x074A}, {0x07A6, 0x07B0}, {0x07EB, 0x07F3}, {0x07FD, 0x07FD}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x20D0, 0x20F0},
};

// The blocks that kMarks holds whole: Latin to Thaana, Thai, the
// punctuation, currency, symbol marks and letterlike symbols, and the
// private use area (no marks there). A byte that decodes elsewhere fails
// the test rather than pass for a letter unseen.
constexpr CodePointRange kBlocksCovered[] = {
    {0x0000, 0x07FF}, {0x0E00, 0x0E7F}, {0x2000, 0x214F}, {0xE000, 0xF8FF}};

template <std::size_t N>
bool In(const CodePointRange (&ranges)[N], std::uint32_t c) {
  for (const CodePointRange& r : ranges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

std::string Hex(std::string_view bytes) {
  std::string hex;
  char byte[4];
  for (const char b : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(b));
    hex += byte;
  }
  return hex;
}

// Ours for a code page: its entry in the list, or none.
std::string_view OurMarks(std::uint32_t number) {
  for (const code_page::MarkBytes& marks : code_page::kMarkBytes) {
    if (marks.number == number) return marks.bytes;
  }
  return {};
}

// The code pages listed with marks, and the other single-byte ANSI code
// pages, which must have none.
TEST(MarkBytes, AreTheBytesThatTheSystemDecodesToMarks) {
  for (const std::uint32_t number :
       {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u}) {
    std::string decodedToMarks;
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t wide[4] = {};
      const int units = MultiByteToWideChar(number, 0, &byte, 1, wide, 4);
      ASSERT_GE(units, 1) << number << " byte " << b;
      if (units != 1 || (wide[0] >= 0xD800 && wide[0] <= 0xDFFF)) continue;  // no one code point
      const std::uint32_t c = wide[0];
      ASSERT_TRUE(In(kBlocksCovered, c)) << number << " byte " << b << " gives U+" << std::hex << c
                                         << ", outside the blocks that the table holds";
      if (In(kMarks, c)) decodedToMarks += byte;
    }
    EXPECT_EQ(Hex(OurMarks(number)), Hex(decodedToMarks)) << "code page " << number;
  }
}

}  // namespace
}  // namespace kwirlax::testing
