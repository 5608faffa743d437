// Plain byte-by-byte models of the three effects and of what a command
// sends, written apart from the plug-in's kernels and tables, for the checks
// whose texts are too long or too many to write the results out: the kernel
// and command tests, the fuzzers and the Wine tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plugin/command.h"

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

// What the host is sent for a leet text: one that begins with "/" gets a
// second one, so that the host does not take it for a command.
inline std::string SentLeet(std::string leet) {
  if (!leet.empty() && leet.front() == '/') leet.insert(leet.begin(), '/');
  return leet;
}

// What the host is sent for a command of the effect on the whole text.
inline std::string Rewritten(Effect effect, std::string_view text) {
  switch (effect) {
    case Effect::MixedCase:
      return MixedCase(text);
    case Effect::Leet:
      return SentLeet(Leet(text));
    case Effect::Backwards:
      return Backwards(text);
  }
  return std::string(text);
}

}  // namespace kwirlax::reference
