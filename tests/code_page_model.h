// A model of the three effects over the characters of a code page, apart
// from the plug-in's own tables: glibc's iconv segments and decodes the
// text (but for a byte that its tables lack and Windows' have), the lead
// byte ranges are those that the systems document, the marks of a
// single-byte code page are the characters of width 0 that wcwidth gives in
// C.UTF-8, and UTF-8's clusters are those of the Unicode data files
// (tests/grapheme_model.h). The code page tests and the transform fuzzer
// check the writers against it.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/grapheme_model.h"
#include "tests/reference_transforms.h"
#include "transform/code_page.h"

namespace kwirlax::model {

// What a code page is to the tests: its number, iconv's name for it, and the
// lead byte ranges that the system reports for it.
struct PageName {
  std::uint32_t number;
  const char* iconvName;
  std::vector<std::uint8_t> leadRanges;
};

inline const std::vector<PageName>& Pages() {
  static const std::vector<PageName> pages = {
      {1252, "CP1252", {}},
      {1250, "CP1250", {}},
      {1251, "CP1251", {}},
      {1253, "CP1253", {}},
      {1255, "CP1255", {}},
      {1256, "CP1256", {}},
      {1258, "CP1258", {}},
      {874, "CP874", {}},
      {932, "CP932", {0x81, 0x9F, 0xE0, 0xFC}},
      {936, "CP936", {0x81, 0xFE}},
      {949, "CP949", {0x81, 0xFE}},
      {950, "CP950", {0x81, 0xFE}},
      {65001, "UTF-8", {}},
  };
  return pages;
}

// iconv of bytes between two encodings; false when any byte does not convert.
inline bool Convert(const char* from, const char* to, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string buffer(in.size() * 4 + 16, '\0');
  char* source = const_cast<char*>(in.data());
  std::size_t sourceLeft = in.size();
  char* target = buffer.data();
  std::size_t targetLeft = buffer.size();
  const std::size_t done = iconv(cd, &source, &sourceLeft, &target, &targetLeft);
  const bool flushed = iconv(cd, nullptr, nullptr, &target, &targetLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || sourceLeft != 0 || !flushed) return false;
  out.assign(buffer.data(), buffer.size() - targetLeft);
  return true;
}

// The one code point that bytes decode to in the code page, or -1. Where
// glibc's table has a gap that Windows fills, the model takes Windows' side:
// 1255's CA, which Windows decodes to U+05BA (a point, a mark).
inline long CodePointOf(const PageName& page, const std::string& bytes) {
  static std::map<std::pair<std::uint32_t, std::string>, long> cache;
  const auto key = std::make_pair(page.number, bytes);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  if (page.number == 1255 && bytes == "\xCA") return 0x5BA;
  std::string utf32;
  long point = -1;
  if (Convert(page.iconvName, "UTF-32LE", bytes, utf32) && utf32.size() == 4) {
    point = static_cast<long>(static_cast<unsigned char>(utf32[0]) |
                              static_cast<unsigned char>(utf32[1]) << 8 |
                              static_cast<unsigned char>(utf32[2]) << 16);
  }
  cache[key] = point;
  return point;
}

inline std::string BytesOf(const PageName& page, const std::string& utf8) {
  std::string bytes;
  return Convert("UTF-8", page.iconvName, utf8, bytes) ? bytes : std::string();
}

// Characters of width 0 that are no marks: format controls.
inline bool IsFormatControl(long c) {
  return c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// wcwidth's widths are those of the locale: C.UTF-8, set once, is there on
// every glibc system.
inline bool IsMarkByWidth(long c) {
  static const bool locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  if (!locale) std::abort();
  return c > 0 && !IsFormatControl(c) && wcwidth(static_cast<wchar_t>(c)) == 0;
}

struct Character {
  std::string bytes;
  bool mark;  // stays after the character before it when reversed
  // In UTF-8, a character that continues the cluster before it: a cut keeps
  // the two together (a mark is then exactly such a character).
  bool inCluster = false;
};

inline bool IsLeadByte(const PageName& page, unsigned char b) {
  for (std::size_t r = 0; r + 1 < page.leadRanges.size(); r += 2) {
    if (b >= page.leadRanges[r] && b <= page.leadRanges[r + 1]) return true;
  }
  return false;
}

// The characters of a text in the code page: a lead byte and the byte after
// it, a sequence that iconv decodes as one UTF-8 character, or else a byte.
inline std::vector<Character> Segment(const PageName& page, const std::string& text) {
  std::vector<Character> characters;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    if (!page.leadRanges.empty()) {
      if (IsLeadByte(page, static_cast<unsigned char>(text[i])) && i + 1 < text.size()) length = 2;
    } else if (page.number == 65001) {
      for (std::size_t l = 1; l <= 4 && i + l <= text.size(); ++l) {
        if (CodePointOf(page, text.substr(i, l)) >= 0) {
          length = l;
          break;
        }
      }
    }
    const std::string bytes = text.substr(i, length);
    const long point = CodePointOf(page, bytes);
    characters.push_back({bytes, page.number != 65001 && point > 0x7F && IsMarkByWidth(point)});
    i += length;
  }
  if (page.number == 65001) {
    std::vector<long> points;
    for (const Character& c : characters) points.push_back(CodePointOf(page, c.bytes));
    const std::vector<bool> starts = grapheme::ClusterStarts(points);
    for (std::size_t k = 0; k < characters.size(); ++k) {
      characters[k].mark = characters[k].inCluster = !starts[k];
    }
  }
  return characters;
}

inline std::string Join(const std::vector<Character>& characters) {
  std::string joined;
  for (const Character& c : characters) joined += c.bytes;
  return joined;
}

// The longest run of whole characters (in UTF-8, of whole clusters) that
// fits capacity - 1 bytes.
inline std::string Fitting(const std::vector<Character>& characters, std::size_t capacity) {
  std::string kept;
  for (std::size_t i = 0; i < characters.size();) {
    std::string unit = characters[i].bytes;
    for (++i; i < characters.size() && characters[i].inCluster; ++i) unit += characters[i].bytes;
    if (kept.size() + unit.size() > capacity - 1) break;
    kept += unit;
  }
  return kept;
}

inline bool IsAsciiLetterCharacter(const Character& c) {
  return c.bytes.size() == 1 && reference::IsLetter(c.bytes[0]);
}

inline std::vector<Character> ModelMixedCase(std::vector<Character> characters) {
  std::size_t letters = 0;
  for (Character& c : characters) {
    if (IsAsciiLetterCharacter(c) && letters++ % 2 == 0 && reference::IsLower(c.bytes[0])) {
      c.bytes[0] = static_cast<char>(c.bytes[0] - 0x20);
    }
  }
  return characters;
}

inline std::vector<Character> ModelLeet(const PageName& page,
                                        const std::vector<Character>& characters) {
  const std::string circumflex = BytesOf(page, "\xC3\xBB");
  std::vector<Character> leet;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const Character& c = characters[i];
    if (c.bytes.size() != 1 || static_cast<unsigned char>(c.bytes[0]) >= 0x80) {
      leet.push_back(c);
      continue;
    }
    if (c.bytes == "u" || c.bytes == "U") {
      leet.push_back({circumflex.empty() ? c.bytes : circumflex, false});
      continue;
    }
    const bool afterSpace = i == 0 || characters[i - 1].bytes == " ";
    // The byte model's leet of this byte after a space, or after a letter
    // without a row.
    const std::string replaced = reference::Leet(std::string(afterSpace ? " " : "x") + c.bytes);
    for (std::size_t k = 1; k < replaced.size(); ++k)
      leet.push_back({replaced.substr(k, 1), false});
  }
  // The leet text's own clusters.
  if (page.number == 65001) return Segment(page, Join(leet));
  return leet;
}

inline std::vector<Character> ModelBackwards(const std::vector<Character>& characters) {
  std::vector<std::vector<Character>> clusters;
  for (const Character& c : characters) {
    if (c.mark && !clusters.empty()) {
      clusters.back().push_back(c);
    } else {
      clusters.push_back({c});
    }
  }
  std::vector<Character> backwards;
  for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster) {
    backwards.insert(backwards.end(), cluster->begin(), cluster->end());
  }
  return backwards;
}

inline CodePage Describe(const PageName& page) {
  return DescribeCodePage(page.number, page.leadRanges.data(), page.leadRanges.size(),
                          BytesOf(page, "\xC3\xBB"));
}

// Each of Pages() described, in the same order, once for the process.
inline const std::vector<CodePage>& DescribedPages() {
  static const std::vector<CodePage> described = [] {
    std::vector<CodePage> all;
    for (const PageName& name : Pages()) all.push_back(Describe(name));
    return all;
  }();
  return described;
}

}  // namespace kwirlax::model
