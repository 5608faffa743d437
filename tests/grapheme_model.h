// A model of extended grapheme clusters apart from the plug-in's table and
// code: the properties read from the Unicode data files that Debian's
// unicode-data package installs, and the rules GB3-GB999 as UAX #29 writes
// them, each boundary decided on its own by looking back as far as its rule
// says. Its own test checks it against GraphemeBreakTest.txt.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kwirlax::model::grapheme {

inline constexpr const char* kUnicodeData = "/usr/share/unicode";

inline std::string DataFile(const char* name) { return std::string(kUnicodeData) + "/" + name; }

// The properties by the files' own names; ExtPict is the emoji file's
// Extended_Pictographic.
inline const char* const kPropertyNames[] = {
    "Other",   "CR",          "LF", "Control", "Extend", "ZWJ", "Regional_Indicator",
    "Prepend", "SpacingMark", "L",  "V",       "T",      "LV",  "LVT",
    "ExtPict"};
enum Property : std::uint8_t {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RI,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT,
  ExtPict
};

struct Data {
  std::vector<Property> property;  // of every code point
  std::string version;             // the property file's, as "15.0.0"
};

// Each data line "first[..last] ; value # ..." of a file, to the callback.
template <typename Line>
void ReadRanges(const std::string& path, Line line, std::string* version) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s is missing: apt-get install unicode-data\n", path.c_str());
    std::abort();
  }
  std::string text;
  while (std::getline(in, text)) {
    if (version != nullptr && version->empty()) {
      const std::size_t dash = text.find('-'), dot = text.find(".txt");
      if (text.rfind("# ", 0) == 0 && dash != std::string::npos && dot != std::string::npos) {
        *version = text.substr(dash + 1, dot - dash - 1);
      }
    }
    text = text.substr(0, text.find('#'));
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string::npos) continue;
    std::string range = text.substr(0, semicolon), value = text.substr(semicolon + 1);
    std::istringstream(value) >> value;
    const std::size_t dots = range.find("..");
    const unsigned long first = std::stoul(range.substr(0, dots), nullptr, 16);
    const unsigned long last =
        dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
    line(first, last, value);
  }
}

inline const Data& UnicodeData() {
  static const Data data = [] {
    Data d;
    d.property.assign(0x110000, Other);
    ReadRanges(
        DataFile("auxiliary/GraphemeBreakProperty.txt"),
        [&](unsigned long first, unsigned long last, const std::string& value) {
          for (std::size_t p = 0; p < std::size(kPropertyNames); ++p) {
            if (value != kPropertyNames[p]) continue;
            for (unsigned long c = first; c <= last; ++c) d.property[c] = static_cast<Property>(p);
            return;
          }
          std::fprintf(stderr, "unknown property %s\n", value.c_str());
          std::abort();
        },
        &d.version);
    ReadRanges(
        DataFile("emoji/emoji-data.txt"),
        [&](unsigned long first, unsigned long last, const std::string& value) {
          if (value != "Extended_Pictographic") return;
          for (unsigned long c = first; c <= last; ++c) d.property[c] = ExtPict;
        },
        nullptr);
    return d;
  }();
  return data;
}

inline Property PropertyOf(long c) {
  return c < 0 ? Other : UnicodeData().property[static_cast<std::size_t>(c)];
}

inline bool IsControl(Property p) { return p == Control || p == CR || p == LF; }

// Whether a boundary comes before p[i] (0 < i < p.size()), rule by rule.
inline bool BreakBefore(const std::vector<Property>& p, std::size_t i) {
  const Property before = p[i - 1], after = p[i];
  if (before == CR && after == LF) return false;           // GB3
  if (IsControl(before) || IsControl(after)) return true;  // GB4, GB5
  if (before == L && (after == L || after == V || after == LV || after == LVT)) return false;
  if ((before == LV || before == V) && (after == V || after == T)) return false;  // GB7
  if ((before == LVT || before == T) && after == T) return false;                 // GB8
  if (after == Extend || after == ZWJ) return false;                              // GB9
  if (after == SpacingMark) return false;                                         // GB9a
  if (before == Prepend) return false;                                            // GB9b
  if (before == ZWJ && after == ExtPict) {  // GB11: ExtPict Extend* ZWJ x ExtPict
    std::size_t k = i - 1;
    while (k > 0 && p[k - 1] == Extend) --k;
    if (k > 0 && p[k - 1] == ExtPict) return false;
  }
  if (before == RI && after == RI) {  // GB12, GB13: an odd run of RI before
    std::size_t run = 0;
    for (std::size_t k = i; k > 0 && p[k - 1] == RI; --k) ++run;
    if (run % 2 == 1) return false;
  }
  return true;  // GB999
}

// For each code point (-1 for a malformed byte, taken as U+FFFD is),
// whether it starts a cluster.
inline std::vector<bool> ClusterStarts(const std::vector<long>& points) {
  std::vector<Property> p;
  for (const long c : points) p.push_back(PropertyOf(c < 0 ? 0xFFFD : c));
  std::vector<bool> starts(p.size(), true);
  for (std::size_t i = 1; i < p.size(); ++i) starts[i] = BreakBefore(p, i);
  return starts;
}

}  // namespace kwirlax::model::grapheme
