// The leet table, and the look-up tables that every path of the leet kernels
// uses, all built from it at compile time so that they cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "transform/ascii.h"
#include "transform/code_page.h"

namespace kwirlax::leet {

struct Row {
  char letter;  // lower case; the row applies to both cases
  std::string_view replacement;
};

inline constexpr Row kRows[] = {
    {'a', "4"}, {'b', "|3"}, {'c', "("},    {'d', "|)"},     {'e', "3"},    {'g', "6"},
    {'i', "!"}, {'k', "|<"}, {'l', "1"},    {'m', "/\\/\\"}, {'n', "|\\|"}, {'o', "0"},
    {'s', "$"}, {'t', "7"},  {'u', "\xFB"}, {'w', "\\X/"},
};

// An f at the start of the text or after a space; elsewhere it stays itself.
inline constexpr std::string_view kFAfterSpace = "ph";

// What every path takes for granted of the rows, checked here rather than
// by a kernel's test far from the cause: each row a lower-case letter, which
// the look-ups fold the text to and index by letter; no f row, which the f
// rule overlays; no letter twice; and every replacement at least one byte,
// so that each text byte moves the output on and a vector store's overhang
// lies inside the result.
constexpr bool RowsAreDistinctLowerCaseLetters() {
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    if (!IsAsciiLower(static_cast<unsigned char>(kRows[r].letter))) return false;
    for (std::size_t before = 0; before < r; ++before) {
      if (kRows[before].letter == kRows[r].letter) return false;
    }
  }
  return true;
}
static_assert(RowsAreDistinctLowerCaseLetters(), "each row is a lower-case letter, given once");

constexpr bool HasRow(char letter) {
  for (const Row& row : kRows) {
    if (row.letter == letter) return true;
  }
  return false;
}
static_assert(!HasRow('f'), "no f row: the f rule decides what an f becomes");

constexpr std::size_t ShortestReplacement() {
  std::size_t shortest = kFAfterSpace.size();
  for (const Row& row : kRows)
    shortest = row.replacement.size() < shortest ? row.replacement.size() : shortest;
  return shortest;
}
static_assert(ShortestReplacement() >= 1, "every replacement is at least one byte");

// The shuffle path packs each byte's replacement into a 4-byte slot, and the
// sizing pass counts at most 3 added bytes a lane.
inline constexpr std::size_t kLongestReplacement = 4;

constexpr std::size_t LongestReplacement() {
  std::size_t longest = kFAfterSpace.size();
  for (const Row& row : kRows)
    longest = row.replacement.size() > longest ? row.replacement.size() : longest;
  return longest;
}
static_assert(LongestReplacement() == kLongestReplacement,
              "the vector paths are built for replacements of at most 4 bytes");

// What one text byte becomes. The bytes are padded to one 4-byte store, so
// that a writer with room to spare may store them all at once and move on by
// length; 5 bytes an entry keep the table at 2.5 KiB.
inline constexpr std::size_t kEntryWidth = 4;
static_assert(kEntryWidth >= kLongestReplacement, "an entry holds every replacement");

struct Entry {
  char bytes[kEntryWidth];
  std::uint8_t length;
};
static_assert(sizeof(Entry) == kEntryWidth + 1, "entries are packed");

// Indexed by whether the byte before is a space (the start of the text
// counts as one), then by the byte.
struct Table {
  Entry entries[2][256];
};

constexpr void FillTable(Table& table) {
  for (int afterSpace = 0; afterSpace < 2; ++afterSpace) {
    for (int b = 0; b < 256; ++b) {
      table.entries[afterSpace][b] = Entry{{static_cast<char>(b)}, 1};
    }
    for (const Row& row : kRows) {
      for (const char letter : {row.letter, AsciiToUpper(row.letter)}) {
        Entry& entry = table.entries[afterSpace][static_cast<unsigned char>(letter)];
        for (std::size_t k = 0; k < row.replacement.size(); ++k) {
          entry.bytes[k] = row.replacement[k];
        }
        entry.length = static_cast<std::uint8_t>(row.replacement.size());
      }
    }
  }
  for (const char f : {'f', 'F'}) {
    Entry& entry = table.entries[1][static_cast<unsigned char>(f)];
    for (std::size_t k = 0; k < kFAfterSpace.size(); ++k) entry.bytes[k] = kFAfterSpace[k];
    entry.length = static_cast<std::uint8_t>(kFAfterSpace.size());
  }
}

constexpr Table MakeTable() {
  Table table{};
  FillTable(table);
  return table;
}

// For what is sized at compile time; the kernels read RunTimeTables' copy.
inline constexpr Table kTable = MakeTable();

// What u and U become in each form (leet::UForm), the table's own first.
inline constexpr Entry kUEntries[3][2] = {
    {{"\xFB", 1}, {"\xFB", 1}},
    {{"\xC3\xBB", 2}, {"\xC3\xBB", 2}},
    {{"u", 1}, {"U", 1}},
};
static_assert(kTable.entries[0][unsigned{'u'}].length == 1 &&
                  kTable.entries[0][unsigned{'u'}].bytes[0] == '\xFB' &&
                  kTable.entries[1][unsigned{'U'}].bytes[0] == '\xFB',
              "the table writes the first form's u");

constexpr bool IsU(unsigned char b) { return (b | 0x20u) == 'u'; }

// The letters whose replacement is longer than the letter, with the bytes
// each adds: the vector sizing pass compares against these alone. Taken from
// the rows, so that a row that grows cannot be missed.
struct Growth {
  char letter;
  std::uint8_t extra;
};

constexpr std::size_t CountGrowingRows() {
  std::size_t count = 0;
  for (const Row& row : kRows) count += row.replacement.size() > 1 ? 1 : 0;
  return count;
}

using GrowingLetters = std::array<Growth, CountGrowingRows()>;

constexpr GrowingLetters MakeGrowingLetters() {
  GrowingLetters letters{};
  std::size_t next = 0;
  for (const Row& row : kRows) {
    if (row.replacement.size() > 1) {
      letters[next++] = {row.letter, static_cast<std::uint8_t>(row.replacement.size() - 1)};
    }
  }
  return letters;
}

inline constexpr GrowingLetters kGrowingLetters = MakeGrowingLetters();

// The size of the leet text of text[from, ...), byte by byte; also at
// compile time, for buffers that hold a known leet text.
constexpr std::size_t SizeFrom(std::string_view text, std::size_t from = 0) {
  std::size_t size = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const bool afterSpace = i == 0 || text[i - 1] == ' ';
    size += kTable.entries[afterSpace][static_cast<unsigned char>(text[i])].length;
  }
  return size;
}

// The largest leet size of the text in any form: UTF-8's "û" is a byte
// longer than the others'.
constexpr std::size_t LargestSizeFrom(std::string_view text) {
  std::size_t size = SizeFrom(text);
  for (const char c : text) size += IsU(static_cast<unsigned char>(c)) ? 1 : 0;
  return size;
}

// Tables for byte shuffles, which look up 16 entries by a byte's low four
// bits and give 0 where the index has its top bit set. The rows are no more
// than 16, so a byte's row number is found first, then each plane of the
// replacement bytes and the length by that number.
// The row numbers: a byte folded to lower case (b | 0x20), less 'a', is
// 0-25 for a letter, looked up in one table for 0-15 (a-p) and one for 16-25
// (q-z). An entry holds its row number with the top bit set, and 0 for a
// letter without a row (f included) and past z.
struct RowTables {
  alignas(16) std::uint8_t rowOf[2][16];
  alignas(16) std::uint8_t bytes[kLongestReplacement][16];
  alignas(16) std::uint8_t length[16];
};
static_assert(std::size(kRows) <= 16, "a row number must index a byte shuffle");

// In each form, u's row is its entry (kUEntries); kept as typed, u has none.
constexpr RowTables MakeRowTables(UForm form) {
  RowTables tables{};
  for (std::size_t r = 0; r < std::size(kRows); ++r) {
    std::string_view replacement = kRows[r].replacement;
    if (kRows[r].letter == 'u') {
      if (form == UForm::AsTyped) continue;
      const Entry& u = kUEntries[static_cast<int>(form)][0];
      replacement = std::string_view(u.bytes, u.length);
    }
    const int index = kRows[r].letter - 'a';
    tables.rowOf[index / 16][index % 16] = static_cast<std::uint8_t>(0x80 | r);
    for (std::size_t k = 0; k < replacement.size(); ++k) {
      tables.bytes[k][r] = static_cast<std::uint8_t>(replacement[k]);
    }
    tables.length[r] = static_cast<std::uint8_t>(replacement.size());
  }
  return tables;
}

// Indexed by leet::UForm.
inline constexpr RowTables kRowTablesFor[3] = {
    MakeRowTables(UForm::Circumflex),
    MakeRowTables(UForm::Utf8Circumflex),
    MakeRowTables(UForm::AsTyped),
};
inline constexpr const RowTables& kRowTables = kRowTablesFor[0];

// Byte-shuffle masks that pack four 4-byte slots, of which the first 1-4
// bytes are each slot's replacement, into consecutive bytes. Indexed by the
// four lengths less one, two bits each, the first slot's in the lowest bits.
// Example: lengths 1, 2, 4, 1 give index 0 | 1 << 2 | 3 << 4 | 0 << 6 = 52
// and the mask 0, 4, 5, 8, 9, 10, 11, 12, then 0x80 (which shuffles in 0).
struct PackTables {
  alignas(16) std::uint8_t masks[256][16];
  std::uint8_t length[256];
};

constexpr void FillPackTables(PackTables& tables) {
  for (int index = 0; index < 256; ++index) {
    int out = 0;
    for (int slot = 0; slot < 4; ++slot) {
      const int length = ((index >> (2 * slot)) & 3) + 1;
      for (int k = 0; k < length; ++k) {
        tables.masks[index][out++] = static_cast<std::uint8_t>(4 * slot + k);
      }
    }
    tables.length[index] = static_cast<std::uint8_t>(out);
    for (; out < 16; ++out) tables.masks[index][out] = 0x80;
  }
}

// Byte-shuffle masks that pack eight 2-byte slots, of which the first or
// both bytes are each slot's replacement, into consecutive bytes: for a
// block in which no replacement is longer than 2 bytes. Indexed by which of
// the eight replacements are 2 bytes long, one bit each, the first slot's
// in the lowest bit.
// Example: index 0b00000101 (slots 0 and 2 expand) gives the mask 0, 1, 2,
// 4, 5, 6, 8, 10, 12, 14, then 0x80, and 10 bytes.
struct PairTables {
  alignas(16) std::uint8_t masks[256][16];
  std::uint8_t length[256];
};

constexpr void FillPairTables(PairTables& tables) {
  for (int index = 0; index < 256; ++index) {
    int out = 0;
    for (int slot = 0; slot < 8; ++slot) {
      tables.masks[index][out++] = static_cast<std::uint8_t>(2 * slot);
      if ((index >> slot) & 1) tables.masks[index][out++] = static_cast<std::uint8_t>(2 * slot + 1);
    }
    tables.length[index] = static_cast<std::uint8_t>(out);
    for (; out < 16; ++out) tables.masks[index][out] = 0x80;
  }
}

// The tables that the kernels read as they run: 11 KiB that a few loops
// compute, so they are kept in zeroed memory and filled once a process,
// before any kernel runs, rather than carried in the DLL's file. A program
// fills them as its static objects are made; the DLL, which runs no start-up
// code of the language's, from its entry point on the process attach, before
// any export can be called.
struct RunTimeTables {
  Table table;
  PackTables pack;
  PairTables pair;
};
extern RunTimeTables runTimeTables;

void FillRunTimeTables();

// What one text byte becomes in a form: the table's entry, but for u. The
// writers of the table's own form take the table straight, and every other
// form shares one loop that asks this.
inline const Entry& EntryFor(UForm form, bool afterSpace, unsigned char b) {
  if (form != UForm::Circumflex && IsU(b)) return kUEntries[static_cast<int>(form)][b == 'U'];
  return runTimeTables.table.entries[afterSpace][b];
}

// The leet text begins with "/" when the first byte's replacement does.
inline bool BeginsWithSlash(std::string_view text) {
  return !text.empty() &&
         runTimeTables.table.entries[1][static_cast<unsigned char>(text.front())].bytes[0] == '/';
}

}  // namespace kwirlax::leet
