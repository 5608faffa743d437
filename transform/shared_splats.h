// The vector constants that Clang's 32-bit kernels (the DLL's) share: a
// 32-byte row for each byte of kSharedSplatBytes, that byte in every lane,
// and the row of kLaneBits, of which a 16-byte block loads the first half.
// Clang for the DLL's target gives every function a private copy of each
// vector constant that it uses, full width, never shared with the next
// function (its read-only data has no mergeable sections there); these are
// loaded from their rows instead (Block16::Splat, Block32::Splat, and the
// lane bits of AVX2's FromBits and of ClassifiedBlock). The rows are defined
// in a file of their own, so that no kernel's compiler sees their bytes and
// folds them back into a copy of its own. GCC shares each constant within a
// file, and 64-bit code merges equal constants at the link, where the rows
// only cost its loops instructions: both build them as they did.
#pragma once

#include <cstddef>

namespace kwirlax::detail {

#if defined(__clang__) && defined(__i386__)
#define KWIRLAX_SHARED_ROWS 1
#endif

// The bytes that more than one kernel splats, most of them in each of the
// three vector files (the letters' ranges and the case bit of mixed case and
// leet, the leet look-up's offsets and lengths, the marks' nibble mask and
// steps), and the widths that take each. A row's load is hoisted out of a
// loop as a value that takes a register, where a function's own constant
// may stay an operand in memory: in the loops that are short of registers,
// a row cost a spill or a reload of a constant that the loop held, so there
// the block keeps its own (0x20 at 32 bytes, in the mixed case of a
// double-byte code page; 0x0F and 0x01 at 16 bytes, in the marks' blocks
// and UTF-8's clusters; SSE2's FromBits its lane bits, in backwards of
// pairs).
struct SharedSplatByte {
  unsigned char byte;
  bool narrow;  // Block16 takes its row
  bool wide;    // Block32 takes its row
};
constexpr SharedSplatByte kSharedSplatBytes[] = {
    {0x01, false, true}, {0x02, true, true}, {0x03, true, true},  {0x0F, false, true},
    {0x10, true, true},  {0x1F, true, true}, {0x20, true, false}, {0x61, true, true},
    {0x66, true, true},  {0x68, true, true}, {0x70, true, true},  {0x80, true, true},
    {0x9A, true, true}};
constexpr std::size_t kSharedSplatCount = sizeof(kSharedSplatBytes) / sizeof(kSharedSplatBytes[0]);

// The row after the splats': the bit of each lane in its byte, 1 << (k % 8).
enum SharedPattern : std::size_t { kLaneBits = kSharedSplatCount, kSharedRowCount };

// Each byte's row for either width, or -1 for a byte without one.
struct SharedSplatRows {
  signed char narrow[256];
  signed char wide[256];
};
constexpr SharedSplatRows MakeSharedSplatRows() {
  SharedSplatRows rows{};
  for (std::size_t b = 0; b < 256; ++b) rows.narrow[b] = rows.wide[b] = -1;
  for (std::size_t i = 0; i < kSharedSplatCount; ++i) {
    const SharedSplatByte& splat = kSharedSplatBytes[i];
    if (splat.narrow) rows.narrow[splat.byte] = static_cast<signed char>(i);
    if (splat.wide) rows.wide[splat.byte] = static_cast<signed char>(i);
  }
  return rows;
}
constexpr SharedSplatRows kSharedSplatRowOf = MakeSharedSplatRows();
// Every byte's row, or none, as the list says: each listed byte at its row
// for the widths that take it, no byte listed twice, no other byte a row.
constexpr bool RowsFollowTheList() {
  for (std::size_t b = 0; b < 256; ++b) {
    int narrow = -1;
    int wide = -1;
    for (std::size_t i = 0; i < kSharedSplatCount; ++i) {
      if (kSharedSplatBytes[i].byte != b) continue;
      if (narrow >= 0 || wide >= 0) return false;
      narrow = kSharedSplatBytes[i].narrow ? static_cast<int>(i) : -1;
      wide = kSharedSplatBytes[i].wide ? static_cast<int>(i) : -1;
      if (narrow < 0 && wide < 0) return false;
    }
    if (kSharedSplatRowOf.narrow[b] != narrow || kSharedSplatRowOf.wide[b] != wide) return false;
  }
  return true;
}
static_assert(RowsFollowTheList(), "each shared splat's row is its byte's, for its widths");

#if defined(KWIRLAX_SHARED_ROWS)
// A vector type rather than a struct: Clang takes a declared variable of a
// struct for one that its constructor might write, and so reloads its rows
// in any loop that stores.
typedef char SharedRow __attribute__((vector_size(32)));
// Hidden: Clang for this target reaches a variable that another file
// defines through a pointer of its own, loaded first, since the linker might
// import it from another DLL, unless it is marked as the image's own.
extern const SharedRow kSharedRows[kSharedRowCount] __attribute__((visibility("hidden")));

__attribute__((always_inline)) inline const unsigned char* SharedRowBytes(std::size_t row) {
  return reinterpret_cast<const unsigned char*>(&kSharedRows[row]);
}
// The row of c for a block of either width when the compiler knows c and
// there is one, else nullptr: only a splat of a constant is a constant that
// a function would copy.
__attribute__((always_inline)) inline const unsigned char* SharedSplatOf(char c, bool wide) {
  if (!__builtin_constant_p(c)) return nullptr;
  const auto b = static_cast<unsigned char>(c);
  const int row = wide ? kSharedSplatRowOf.wide[b] : kSharedSplatRowOf.narrow[b];
  return row < 0 ? nullptr : SharedRowBytes(static_cast<std::size_t>(row));
}
#endif

}  // namespace kwirlax::detail
