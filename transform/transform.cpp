#include "transform/transform.h"

#include <array>
#include <cstddef>

#include "transform/ascii.h"

namespace kwirlax {
namespace {

struct LeetRow {
  char letter;
  std::string_view replacement;
};

constexpr LeetRow kLeetRows[] = {
    {'a', "4"},    {'b', "|3"},     {'c', "("},   {'d', "|)"}, {'e', "3"}, {'g', "6"},
    {'i', "!"},    {'k', "|<"},     {'l', "1"},   {'m', "/\\/\\"},         {'n', "|\\|"},
    {'o', "0"},    {'s', "$"},      {'t', "7"},   {'u', "\xFB"},           {'w', "\\X/"},
};

// One entry per byte value, so that the lookup is a single load.
constexpr std::array<std::string_view, 256> MakeLeetTable() {
  std::array<std::string_view, 256> table{};
  for (const LeetRow& row : kLeetRows) {
    table[static_cast<unsigned char>(row.letter)] = row.replacement;
    table[static_cast<unsigned char>(AsciiToUpper(row.letter))] = row.replacement;
  }
  return table;
}

constexpr std::array<std::string_view, 256> kLeetTable = MakeLeetTable();

constexpr std::string_view kLeetF = "ph";

// The replacement of text[i], or an empty view when the byte is kept.
std::string_view LeetAt(std::string_view text, std::size_t i) {
  const char c = text[i];
  if ((c == 'f' || c == 'F') && (i == 0 || text[i - 1] == ' ')) return kLeetF;
  return kLeetTable[static_cast<unsigned char>(c)];
}

}  // namespace

std::string ToMixedCase(std::string_view text) {
  std::string result(text);
  // The flag is the parity of the letters seen so far: branch-free per byte.
  unsigned capitalise = 1;
  for (char& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    c = static_cast<char>(byte - ((IsAsciiLower(byte) & capitalise) << 5));
    capitalise ^= static_cast<unsigned>(IsAsciiLetter(byte));
  }
  return result;
}

std::string ToLeet(std::string_view text) {
  // Size first, so that the result is allocated once.
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view replacement = LeetAt(text, i);
    size += replacement.empty() ? 1 : replacement.size();
  }
  std::string result(size, '\0');
  char* out = result.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view replacement = LeetAt(text, i);
    if (replacement.empty()) {
      *out++ = text[i];
    } else {
      out += replacement.copy(out, replacement.size());
    }
  }
  return result;
}

std::string ToBackwards(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

}  // namespace kwirlax
