// A code page of the test's own, written out in the test: ASCII, and the
// characters listed, each with its bytes there. Anything else it cannot
// hold; bytes that are neither read as U+FFFD.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_text.h"

namespace kwirlax::host::testing {

struct TableEntry {
  char32_t character;
  std::string utf8;   // the same character, for reading back
  std::string bytes;  // in the code page
};

class TableCodePage final : public CodePage {
 public:
  TableCodePage(std::uint32_t number, std::vector<TableEntry> table)
      : number_(number), table_(std::move(table)) {}

  std::uint32_t Number() const override { return number_; }

  std::optional<std::string> BytesOf(char32_t character) const override {
    if (character < 0x80) return std::string(1, static_cast<char>(character));
    for (const TableEntry& entry : table_) {
      if (entry.character == character) return entry.bytes;
    }
    return std::nullopt;
  }

  std::string Utf8Of(std::string_view text) const override {
    std::string out;
    while (!text.empty()) {
      const TableEntry* found = nullptr;
      for (const TableEntry& entry : table_) {
        if (text.substr(0, entry.bytes.size()) == entry.bytes) found = &entry;
      }
      if (found != nullptr) {
        out += found->utf8;
        text.remove_prefix(found->bytes.size());
      } else {
        out += static_cast<unsigned char>(text[0]) < 0x80 ? std::string(1, text[0])
                                                          : std::string("\xEF\xBF\xBD");
        text.remove_prefix(1);
      }
    }
    return out;
  }

 private:
  std::uint32_t number_;
  std::vector<TableEntry> table_;
};

// The few characters of Windows-1252 that the tests use.
inline TableCodePage Windows1252Sample() {
  return TableCodePage(1252, {
                                 {U'\u00E9', "\xC3\xA9", "\xE9"},      // é
                                 {U'\u00EF', "\xC3\xAF", "\xEF"},      // ï
                                 {U'\u00FB', "\xC3\xBB", "\xFB"},      // û
                                 {U'\u20AC', "\xE2\x82\xAC", "\x80"},  // €
                             });
}

}  // namespace kwirlax::host::testing
