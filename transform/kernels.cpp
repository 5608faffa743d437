// The byte-by-byte kernels and the choice of path.
#include "transform/kernels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "transform/ascii.h"
#include "transform/kernels_detail.h"
#include "transform/leet_table.h"

namespace kwirlax {
namespace detail {

void MixedCaseScalar(std::string_view text, std::size_t from, std::size_t n, char* out,
                     unsigned parity) {
  // Parity of the letters seen so far: a lower-case letter is capitalised
  // when the letters up to and including it are odd in number.
  for (std::size_t i = from; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    parity ^= static_cast<unsigned>(IsAsciiLetter(byte));
    out[i] = static_cast<char>(byte - ((IsAsciiLower(byte) & parity) << 5));
  }
}

std::size_t MixedCaseTerminatedScalar(const char* text, std::size_t from, std::size_t bound,
                                      char* out, unsigned& parity) {
  std::size_t i = from;
  for (; i < bound && text[i] != '\0'; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    parity ^= static_cast<unsigned>(IsAsciiLetter(byte));
    out[i] = static_cast<char>(byte - ((IsAsciiLower(byte) & parity) << 5));
  }
  return i;
}

std::size_t LeetScalar(std::string_view text, std::size_t from, char* out, std::size_t pos,
                       std::size_t limit) {
  for (std::size_t i = from; i < text.size() && pos < limit; ++i) {
    const bool afterSpace = i == 0 || text[i - 1] == ' ';
    const leet::Entry& entry =
        leet::kTable.entries[afterSpace][static_cast<unsigned char>(text[i])];
    const std::size_t length = std::min<std::size_t>(entry.length, limit - pos);
    for (std::size_t k = 0; k < length; ++k) out[pos + k] = entry.bytes[k];
    pos += length;
  }
  return pos;
}

void BackwardsScalar(std::string_view text, std::size_t from, std::size_t n, char* out) {
  for (std::size_t j = from; j < n; ++j) out[j] = text[text.size() - 1 - j];
}

std::size_t LeetSizeScalar(std::string_view text, std::size_t from) {
  std::size_t size = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const bool afterSpace = i == 0 || text[i - 1] == ' ';
    size += leet::kTable.entries[afterSpace][static_cast<unsigned char>(text[i])].length;
  }
  return size;
}

std::size_t TextLengthScalar(const char* text, std::size_t bound) {
  std::size_t length = 0;
  while (length < bound && text[length] != '\0') ++length;
  return length;
}

}  // namespace detail

bool PathAvailable(TransformPath path) {
  switch (path) {
    case TransformPath::Scalar:
      return true;
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Sse2:
      return detail::HasSse2();
    case TransformPath::Ssse3:
      return detail::HasSsse3();
    case TransformPath::Avx2:
      return detail::HasAvx2();
#else
    case TransformPath::Sse2:
    case TransformPath::Ssse3:
    case TransformPath::Avx2:
      return false;
#endif
  }
  return false;
}

namespace {

// The path itself when the processor has it, else the next smaller one.
TransformPath Usable(TransformPath path) {
  while (path != TransformPath::Scalar && !PathAvailable(path)) {
    path = static_cast<TransformPath>(static_cast<int>(path) - 1);
  }
  return path;
}

}  // namespace

TransformPath FastestPath() {
  static const TransformPath fastest = Usable(TransformPath::Avx2);
  return fastest;
}

const char* PathName(TransformPath path) {
  switch (path) {
    case TransformPath::Scalar:
      return "scalar";
    case TransformPath::Sse2:
      return "sse2";
    case TransformPath::Ssse3:
      return "ssse3";
    case TransformPath::Avx2:
      return "avx2";
  }
  return "?";
}

std::size_t TextLength(TransformPath path, const char* text, std::size_t bound) {
  switch (Usable(path)) {
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Avx2:
      return detail::TextLengthAvx2(text, bound);
    case TransformPath::Ssse3:
    case TransformPath::Sse2:
      return detail::TextLengthSse2(text, bound);
#endif
    default:
      return detail::TextLengthScalar(text, bound);
  }
}

std::size_t WriteMixedCase(TransformPath path, std::string_view text, char* out,
                           std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  switch (Usable(path)) {
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Avx2:
      detail::MixedCaseAvx2(text, n, out);
      break;
    case TransformPath::Ssse3:
    case TransformPath::Sse2:
      detail::MixedCaseSse2(text, n, out);
      break;
#endif
    default:
      detail::MixedCaseScalar(text, 0, n, out, 0);
      break;
  }
  out[n] = '\0';
  return n;
}

std::size_t WriteMixedCaseOfTerminated(TransformPath path, const char* text, char* out,
                                       std::size_t capacity) {
  std::size_t n = 0;
  switch (Usable(path)) {
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Avx2:
      n = detail::MixedCaseTerminatedAvx2(text, capacity - 1, out);
      break;
    case TransformPath::Ssse3:
    case TransformPath::Sse2:
      n = detail::MixedCaseTerminatedSse2(text, capacity - 1, out);
      break;
#endif
    default: {
      unsigned parity = 0;
      n = detail::MixedCaseTerminatedScalar(text, 0, capacity - 1, out, parity);
      break;
    }
  }
  out[n] = '\0';
  return n;
}

std::size_t WriteLeet(TransformPath path, std::string_view text, char* out, std::size_t capacity) {
  const std::size_t limit = capacity - 1;
  std::size_t written = 0;
  switch (Usable(path)) {
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Avx2:
      written = detail::LeetAvx2(text, out, limit);
      break;
    case TransformPath::Ssse3:
      written = detail::LeetSsse3(text, out, limit);
      break;
    case TransformPath::Sse2:
      written = detail::LeetSse2(text, out, limit);
      break;
#endif
    default:
      written = detail::LeetScalar(text, 0, out, 0, limit);
      break;
  }
  out[written] = '\0';
  return written;
}

std::size_t WriteBackwards(TransformPath path, std::string_view text, char* out,
                           std::size_t capacity) {
  const std::size_t n = std::min(text.size(), capacity - 1);
  switch (Usable(path)) {
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Avx2:
      detail::BackwardsAvx2(text, n, out);
      break;
    case TransformPath::Ssse3:
      detail::BackwardsSsse3(text, n, out);
      break;
    case TransformPath::Sse2:
      detail::BackwardsSse2(text, n, out);
      break;
#endif
    default:
      detail::BackwardsScalar(text, 0, n, out);
      break;
  }
  out[n] = '\0';
  return n;
}

std::size_t LeetSize(TransformPath path, std::string_view text) {
  switch (Usable(path)) {
#if KWIRLAX_HAVE_X86_PATHS
    case TransformPath::Avx2:
    case TransformPath::Ssse3:
      return detail::LeetSizeSsse3(text);
    case TransformPath::Sse2:
      return detail::LeetSizeSse2(text);
#endif
    default:
      return detail::LeetSizeScalar(text, 0);
  }
}

}  // namespace kwirlax
