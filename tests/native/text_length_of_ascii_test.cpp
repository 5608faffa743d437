// The check that the code pages' one-pass writers make of a NUL-terminated
// text as they find its end: its length, and whether it is plain ASCII, with
// no CR when asked (UTF-8's writers ask). A byte of 0x80 or more, and a CR,
// at every offset of texts up to
// past two of the widest
// steps, so in every block of the last step before the NUL's block and in
// that block, on every path; the texts placed at 128-byte alignment, off it,
// and ending at a page's last byte, among bytes above 0x7F that are not the
// text's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "tests/native/every_path.h"
#include "tests/native/page_end.h"
#include "transform/block_contract.h"
#include "transform/transform.h"

namespace kwirlax {
namespace {

constexpr std::size_t kLongest = 2 * detail::kWidestStep + detail::kWidestBlock;
// Not the text's: before its start and after its NUL.
constexpr char kAround = '\xC0';
// The bytes that make a text not plain put into it: above 0x7F its least
// and greatest, and a double-byte lead (932's katakana); and a CR, which an
// LF after it joins in UTF-8.
constexpr char kHigh[] = {'\x80', '\xFF', '\x83', '\r'};

class TerminatedTextAscii : public testing::EveryPathTest {
 protected:
  // The text of n bytes at text, its NUL after it, all plain ASCII but for
  // one byte at each offset in turn.
  void CheckEveryOffset(char* text, std::size_t n, const char* where) {
    for (const bool seeCr : {false, true}) {
      bool ascii = false;
      ASSERT_EQ(TextLengthOfAscii(text, SIZE_MAX, ascii, seeCr, path()), n) << where;
      EXPECT_TRUE(ascii) << where << ": " << n << " bytes of ASCII";
      for (std::size_t k = 0; k < n * std::size(kHigh); ++k) {
        const char kept = text[k % n];
        text[k % n] = kHigh[k / n];
        // A CR is plain unless asked for.
        const bool plain = kHigh[k / n] == '\r' && !seeCr;
        ascii = !plain;
        ASSERT_EQ(TextLengthOfAscii(text, SIZE_MAX, ascii, seeCr, path()), n) << where;
        EXPECT_EQ(ascii, plain) << where << ": " << n << " bytes, byte " << k % n << " is "
                                << static_cast<int>(static_cast<unsigned char>(kHigh[k / n]))
                                << (seeCr ? ", CR seen" : "");
        // Cut at a bound that ends with that byte.
        ascii = !plain;
        ASSERT_EQ(TextLengthOfAscii(text, k % n + 1, ascii, seeCr, path()), k % n + 1) << where;
        EXPECT_EQ(ascii, plain) << where << ": " << n << " bytes cut at " << k % n + 1 << ", byte "
                                << k % n << (seeCr ? ", CR seen" : "");
        text[k % n] = kept;
      }
    }
  }
};

TEST_P(TerminatedTextAscii, SeesAByteAbove0x7FOrACrAtEveryOffsetAlignedOrNot) {
  constexpr std::size_t kAlignment = 128;
  // Room for the text at every skew and the aligned blocks past its NUL, a
  // multiple of the alignment as aligned_alloc asks.
  constexpr std::size_t kRoom = 8 * kAlignment;
  static_assert(kRoom >= 2 * kAlignment + kLongest + 2 * detail::kWidestStep);
  char* const buffer = static_cast<char*>(std::aligned_alloc(kAlignment, kRoom));
  ASSERT_NE(buffer, nullptr);
  for (const std::size_t skew : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{31},
                                 std::size_t{kAlignment - 1}}) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
      std::fill(buffer, buffer + kRoom, kAround);
      char* const text = buffer + kAlignment + skew;
      std::fill(text, text + n, 'a');
      text[n] = '\0';
      CheckEveryOffset(text, n, ("128-byte alignment + " + std::to_string(skew)).c_str());
      if (HasFatalFailure()) break;
    }
  }
  std::free(buffer);
}

// A text whose NUL is a page's last byte, an unreadable page after it.
TEST_P(TerminatedTextAscii, SeesAByteAbove0x7FOrACrAtEveryOffsetOfATextAtAPageEnd) {
  testing::PageEnd page;
  ASSERT_TRUE(page.ok());
  for (std::size_t n = 0; n <= kLongest; ++n) {
    char* const text = const_cast<char*>(page.Place(std::string(n, 'a'), kAround));
    CheckEveryOffset(text, n, "at a page's end");
    if (HasFatalFailure()) break;
  }
}

KWIRLAX_ON_EVERY_PATH(TerminatedTextAscii);

}  // namespace
}  // namespace kwirlax
