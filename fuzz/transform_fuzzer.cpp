// Properties of the three transforms on any text, checked against a small
// table of our own rather than against the code under test.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "transform/transform.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsLower(c) || (c >= 'A' && c <= 'Z'); }

std::string_view LeetOf(char c) {
  static const char* const kRows[26] = {
      "4",     "|3", "(",    "|)",     "3",    nullptr, "6",     nullptr, "!",
      nullptr, "|<", "1",    "/\\/\\", "|\\|", "0",     nullptr, nullptr, nullptr,
      "$",     "7",  "\xFB", nullptr,  "\\X/", nullptr, nullptr, nullptr};
  if (!IsLetter(c)) return {};
  const char* row = kRows[(c | 0x20) - 'a'];
  return row != nullptr ? std::string_view(row) : std::string_view();
}

void CheckMixedCase(const std::string& text) {
  const std::string mixed = kwirlax::ToMixedCase(text);
  Require(mixed.size() == text.size());
  std::size_t letters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool capitalised = IsLetter(text[i]) && letters++ % 2 == 0;
    Require(mixed[i] == (capitalised && IsLower(text[i]) ? text[i] - 0x20 : text[i]));
  }
  Require(kwirlax::ToMixedCase(mixed) == mixed);
}

void CheckBackwards(const std::string& text) {
  const std::string backwards = kwirlax::ToBackwards(text);
  Require(backwards.size() == text.size());
  Require(kwirlax::ToBackwards(backwards) == text);
}

void CheckLeet(const std::string& text) {
  const std::string leet = kwirlax::ToLeet(text);
  Require(leet.size() >= text.size() && leet.size() <= 4 * text.size());
  Require(leet.find('\0') == std::string::npos);
  std::string expected;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'f' || c == 'F') {
      expected += i == 0 || text[i - 1] == ' ' ? std::string("ph") : std::string(1, c);
    } else {
      const std::string_view row = LeetOf(c);
      expected += row.empty() ? std::string(1, c) : std::string(row);
    }
  }
  Require(leet == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A text ends at its first NUL, as the host's texts do.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  CheckMixedCase(text);
  CheckBackwards(text);
  CheckLeet(text);
  return 0;
}
