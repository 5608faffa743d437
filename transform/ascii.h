// Locale-free byte helpers: only 0x41-0x5A and 0x61-0x7A are letters, every
// other byte (0x80-0xFF included) is a non-letter that folds to itself.
#pragma once

#include <cstddef>
#include <string_view>

namespace kwirlax {

constexpr bool IsAsciiUpper(unsigned char c) { return c - unsigned{'A'} < 26u; }
constexpr bool IsAsciiLower(unsigned char c) { return c - unsigned{'a'} < 26u; }
constexpr bool IsAsciiLetter(unsigned char c) { return (c | 0x20u) - unsigned{'a'} < 26u; }

constexpr char AsciiToUpper(char c) {
  return IsAsciiLower(static_cast<unsigned char>(c)) ? static_cast<char>(c - 0x20) : c;
}
constexpr char AsciiToLower(char c) {
  return IsAsciiUpper(static_cast<unsigned char>(c)) ? static_cast<char>(c + 0x20) : c;
}

// Every byte against the rule, at build time: only 0x41-0x5A and 0x61-0x7A
// are letters, folding moves them by 0x20, and every other byte folds to
// itself.
constexpr bool AsciiFoldingFollowsTheRule() {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const auto c = static_cast<char>(b);
    const bool upper = b >= 0x41 && b <= 0x5A;
    const bool lower = b >= 0x61 && b <= 0x7A;
    if (IsAsciiUpper(byte) != upper || IsAsciiLower(byte) != lower ||
        IsAsciiLetter(byte) != (upper || lower)) {
      return false;
    }
    if (AsciiToUpper(c) != (lower ? static_cast<char>(b - 0x20) : c)) return false;
    if (AsciiToLower(c) != (upper ? static_cast<char>(b + 0x20) : c)) return false;
  }
  return true;
}
static_assert(AsciiFoldingFollowsTheRule(), "the letter tests and folds keep to ASCII");

// Whole-text comparison in which a letter matches either case of itself.
constexpr bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiToLower(a[i]) != AsciiToLower(b[i])) return false;
  }
  return true;
}

}  // namespace kwirlax
