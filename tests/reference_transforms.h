// Plain byte-by-byte models of the three effects, written apart from the
// plug-in's kernels and tables, for the checks whose texts are too long or
// too many to write the results out: the fuzzer and the Wine tests of huge
// and odd texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kwirlax::reference {

inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsLetter(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }

// Every other letter of the whole text capitalised, the first one included.
inline std::string MixedCase(std::string_view text) {
  std::string mixed(text);
  std::size_t letters = 0;
  for (char& c : mixed) {
    if (IsLetter(c) && letters++ % 2 == 0 && IsLower(c)) c = static_cast<char>(c - 0x20);
  }
  return mixed;
}

inline std::string Leet(std::string_view text) {
  static const char* const kRows[26] = {
      "4",     "|3", "(",    "|)",     "3",    nullptr, "6",     nullptr, "!",
      nullptr, "|<", "1",    "/\\/\\", "|\\|", "0",     nullptr, nullptr, nullptr,
      "$",     "7",  "\xFB", nullptr,  "\\X/", nullptr, nullptr, nullptr};
  std::string leet;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* row = IsLetter(c) ? kRows[(c | 0x20) - 'a'] : nullptr;
    if ((c == 'f' || c == 'F') && (i == 0 || text[i - 1] == ' ')) {
      leet += "ph";
    } else if (row != nullptr) {
      leet += row;
    } else {
      leet += c;
    }
  }
  return leet;
}

inline std::string Backwards(std::string_view text) {
  return std::string(text.rbegin(), text.rend());
}

}  // namespace kwirlax::reference
