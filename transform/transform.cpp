#include "transform/transform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "transform/ascii.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(KWIRLAX_NO_SSE2)
#include <emmintrin.h>
#define KWIRLAX_HAVE_SSE2_PATH 1
#if defined(__i386__)
// A 32-bit Windows stack is only 4-byte aligned: realign it where vectors spill.
#define KWIRLAX_SSE2 __attribute__((target("sse2"), force_align_arg_pointer))
#else
#define KWIRLAX_SSE2 __attribute__((target("sse2")))
#endif
#endif

namespace kwirlax {
namespace {

#if KWIRLAX_HAVE_SSE2_PATH
// Every x86-64 has SSE2; a 32-bit x86 may not, so it is asked once.
bool HasSse2() {
#if defined(__SSE2__)
  return true;
#else
  static const bool has = __builtin_cpu_supports("sse2");
  return has;
#endif
}

// The 16 bytes in reverse order, with SSE2 shuffles only.
KWIRLAX_SSE2 inline __m128i Reverse16(__m128i v) {
  v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

// Swaps reversed 16-byte blocks from both ends until fewer than 32 bytes
// are left between lo and hi.
KWIRLAX_SSE2 void ReverseBlocks(char* p, std::size_t& lo, std::size_t& hi) {
  for (; hi - lo >= 32; lo += 16, hi -= 16) {
    const __m128i front = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + lo));
    const __m128i back = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + hi - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + lo), Reverse16(back));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + hi - 16), Reverse16(front));
  }
}

// Bytes of v in [first, first + 25] as 0xFF: one signed compare after a
// shift that moves the range to the bottom of the signed bytes.
KWIRLAX_SSE2 inline __m128i InRange26(__m128i v, char first) {
  const __m128i shift = _mm_set1_epi8(static_cast<char>(0x80 - first));
  return _mm_cmplt_epi8(_mm_add_epi8(v, shift), _mm_set1_epi8(static_cast<char>(0x80 + 26)));
}

// Mixed case over whole 16-byte blocks. Parity carries the parity of the
// letters before the block: a lower-case letter is capitalised when the
// parity of the letters up to and including it is odd.
KWIRLAX_SSE2 std::size_t MixedCaseBlocks(char* p, std::size_t size, unsigned& parity) {
  const __m128i one = _mm_set1_epi8(1);
  const __m128i caseBit = _mm_set1_epi8(0x20);
  __m128i carry = _mm_set1_epi8(static_cast<char>(parity));
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i lower = InRange26(v, 'a');
    const __m128i letter = InRange26(_mm_or_si128(v, caseBit), 'a');
    // Running parity of the letters within the block, by doubling shifts.
    __m128i running = _mm_and_si128(letter, one);
    running = _mm_xor_si128(running, _mm_slli_si128(running, 1));
    running = _mm_xor_si128(running, _mm_slli_si128(running, 2));
    running = _mm_xor_si128(running, _mm_slli_si128(running, 4));
    running = _mm_xor_si128(running, _mm_slli_si128(running, 8));
    const __m128i capitalise = _mm_and_si128(_mm_xor_si128(running, carry), lower);
    v = _mm_sub_epi8(v, _mm_slli_epi16(capitalise, 5));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    // The block's own parity, its last running byte, spread to all bytes.
    __m128i last = _mm_srli_si128(running, 15);
    last = _mm_unpacklo_epi8(last, last);
    last = _mm_shuffle_epi32(_mm_shufflelo_epi16(last, 0), 0);
    carry = _mm_xor_si128(carry, last);
  }
  parity = static_cast<unsigned>(_mm_cvtsi128_si32(carry)) & 1u;
  return i;
}
#endif

struct LeetRow {
  char letter;
  const char* replacement;
};

constexpr LeetRow kLeetRows[] = {
    {'a', "4"}, {'b', "|3"}, {'c', "("},    {'d', "|)"},     {'e', "3"},    {'g', "6"},
    {'i', "!"}, {'k', "|<"}, {'l', "1"},    {'m', "/\\/\\"}, {'n', "|\\|"}, {'o', "0"},
    {'s', "$"}, {'t', "7"},  {'u', "\xFB"}, {'w', "\\X/"},
};

// Each byte's replacement, padded for one unaligned 8-byte store (which the
// next ones overlap), and its length; a length of 0 marks the f, whose
// replacement depends on the byte before it.
struct LeetTable {
  char bytes[256][8];
  std::uint8_t length[256];
};

constexpr LeetTable MakeLeetTable() {
  LeetTable table{};
  for (int b = 0; b < 256; ++b) {
    table.bytes[b][0] = static_cast<char>(b);
    table.length[b] = 1;
  }
  for (const LeetRow& row : kLeetRows) {
    for (const char letter : {row.letter, AsciiToUpper(row.letter)}) {
      const auto b = static_cast<unsigned char>(letter);
      std::uint8_t length = 0;
      for (; row.replacement[length] != '\0'; ++length)
        table.bytes[b][length] = row.replacement[length];
      table.length[b] = length;
    }
  }
  table.length[static_cast<unsigned char>('f')] = 0;
  table.length[static_cast<unsigned char>('F')] = 0;
  return table;
}

constexpr LeetTable kLeetTable = MakeLeetTable();

// An f becomes "ph" at the start of the text or after a space.
bool LeetFBecomesPh(std::string_view text, std::size_t i) { return i == 0 || text[i - 1] == ' '; }

std::size_t LeetSizeFrom(std::string_view text, std::size_t i) {
  std::size_t size = 0;
  for (; i < text.size(); ++i) {
    const std::uint8_t length = kLeetTable.length[static_cast<unsigned char>(text[i])];
    size += length != 0 ? length : LeetFBecomesPh(text, i) ? 2 : 1;
  }
  return size;
}

#if KWIRLAX_HAVE_SSE2_PATH
// The leet size of the whole 16-byte blocks, counted as the text's size plus
// what the growing rows add: one for b, d, k and a "ph", two for n and w,
// three for m. Returns where the blocks end.
KWIRLAX_SSE2 std::size_t LeetSizeOfBlocks(std::string_view text, std::size_t& size) {
  const __m128i caseBit = _mm_set1_epi8(0x20);
  __m128i before = _mm_cvtsi32_si128(' ');  // the start counts as a space
  __m128i total = _mm_setzero_si128();
  std::size_t i = 0;
  while (i + 16 <= text.size()) {
    __m128i counts = _mm_setzero_si128();  // at most 3 a block: flush in time
    for (int block = 0; block < 80 && i + 16 <= text.size(); ++block, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
      const __m128i folded = _mm_or_si128(v, caseBit);
      const __m128i spaceBefore =
          _mm_cmpeq_epi8(_mm_or_si128(_mm_slli_si128(v, 1), before), _mm_set1_epi8(' '));
      before = _mm_srli_si128(v, 15);
      const __m128i one = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('b')),
                       _mm_cmpeq_epi8(folded, _mm_set1_epi8('d'))),
          _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('k')),
                       _mm_and_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('f')), spaceBefore)));
      const __m128i two = _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('n')),
                                       _mm_cmpeq_epi8(folded, _mm_set1_epi8('w')));
      const __m128i three = _mm_cmpeq_epi8(folded, _mm_set1_epi8('m'));
      counts = _mm_add_epi8(counts, _mm_and_si128(one, _mm_set1_epi8(1)));
      counts = _mm_add_epi8(counts, _mm_and_si128(two, _mm_set1_epi8(2)));
      counts = _mm_add_epi8(counts, _mm_and_si128(three, _mm_set1_epi8(3)));
    }
    total = _mm_add_epi64(total, _mm_sad_epu8(counts, _mm_setzero_si128()));
  }
  size = i + static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
         static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
  return i;
}
#endif

std::size_t LeetSize(std::string_view text) {
  std::size_t size = 0;
  std::size_t i = 0;
#if KWIRLAX_HAVE_SSE2_PATH
  if (HasSse2()) i = LeetSizeOfBlocks(text, size);
#endif
  return size + LeetSizeFrom(text, i);
}

}  // namespace

std::string ToMixedCase(std::string_view text) {
  std::string result(text);
  char* p = result.data();
  std::size_t i = 0;
  // Parity of the letters seen so far: the next letter is capitalised while
  // it is even. Branch-free per byte on both paths.
  unsigned parity = 0;
#if KWIRLAX_HAVE_SSE2_PATH
  if (HasSse2()) i = MixedCaseBlocks(p, result.size(), parity);
#endif
  for (; i < result.size(); ++i) {
    const auto byte = static_cast<unsigned char>(p[i]);
    parity ^= static_cast<unsigned>(IsAsciiLetter(byte));
    p[i] = static_cast<char>(byte - ((IsAsciiLower(byte) & parity) << 5));
  }
  return result;
}

std::string ToLeet(std::string_view text) {
  // Size first, so that the result is allocated once; seven bytes of slack
  // let every replacement be stored as eight bytes.
  const std::size_t size = LeetSize(text);
  std::string result(size + 7, '\0');
  char* out = result.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::uint8_t length = kLeetTable.length[byte];
    if (length != 0) {
      std::memcpy(out, kLeetTable.bytes[byte], 8);
      out += length;
    } else if (LeetFBecomesPh(text, i)) {
      std::memcpy(out, "ph", 2);
      out += 2;
    } else {
      *out++ = text[i];
    }
  }
  result.resize(size);
  return result;
}

std::string ToBackwards(std::string_view text) {
  std::string result(text);
  std::size_t lo = 0;
  std::size_t hi = result.size();
#if KWIRLAX_HAVE_SSE2_PATH
  if (HasSse2()) ReverseBlocks(result.data(), lo, hi);
#endif
  std::reverse(result.begin() + static_cast<std::ptrdiff_t>(lo),
               result.begin() + static_cast<std::ptrdiff_t>(hi));
  return result;
}

}  // namespace kwirlax
