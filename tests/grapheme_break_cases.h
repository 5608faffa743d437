// The lines of GraphemeBreakTest.txt as code points and the clusters that
// the file's own marks (÷ a boundary, × none) give them, for the tests of
// the clusters natively and of the real DLL under Wine.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kwirlax::model::grapheme {

inline std::string Utf8Of(long c) {
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | c >> 6);
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | c >> 12);
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | c >> 18);
    bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

// One line of the file: its code points and clusters.
struct BreakCase {
  int line;
  std::vector<long> points;
  std::vector<std::vector<long>> clusters;

  std::string Text() const {
    std::string text;
    for (const long c : points) text += Utf8Of(c);
    return text;
  }
  std::vector<std::string> ClusterTexts() const {
    std::vector<std::string> texts;
    for (const auto& cluster : clusters) {
      texts.emplace_back();
      for (const long c : cluster) texts.back() += Utf8Of(c);
    }
    return texts;
  }
};

// Every line of the file at path but those with a surrogate, which UTF-8
// cannot hold, or a NUL, which ends a text.
inline std::vector<BreakCase> ReadBreakCases(const std::string& path) {
  std::vector<BreakCase> all;
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << path << " is missing: apt-get install unicode-data";
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::istringstream fields(text.substr(0, text.find('#')));
    BreakCase c{number, {}, {}};
    bool skip = false;
    for (std::string field; fields >> field;) {
      if (field == "\xC3\xB7") {  // ÷
        c.clusters.emplace_back();
      } else if (field != "\xC3\x97") {  // ×
        const long point = std::stol(field, nullptr, 16);
        skip |= point == 0 || (point >= 0xD800 && point <= 0xDFFF);
        c.points.push_back(point);
        c.clusters.back().push_back(point);
      }
    }
    if (c.points.empty() || skip) continue;
    c.clusters.pop_back();  // the ÷ at the end opens none
    all.push_back(c);
  }
  return all;
}

}  // namespace kwirlax::model::grapheme
