// The code pages' characters: their combining marks, and the cut that
// keeps whole characters (in UTF-8, whole clusters).
#include "transform/code_page.h"

#include "transform/grapheme.h"

namespace kwirlax {

// Only a single-byte code page has marks of its own: UTF-8 keeps its marks
// in its clusters (transform/grapheme.h).
bool IsMark(const CodePage& page, const char* text, std::size_t i, std::size_t) {
  return page.form == CharacterForm::SingleByte &&
         page.IsMarkByte(static_cast<unsigned char>(text[i]));
}

std::size_t WholeCharacterPrefix(const CodePage& page, const char* text, std::size_t n,
                                 bool goesOn) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  switch (page.form) {
    case CharacterForm::SingleByte:
      return n;
    case CharacterForm::DoubleByte: {
      // Pairs can only be told apart from the front.
      std::size_t i = 0;
      while (i + 1 < n) i += page.IsLead(bytes[i]) ? 2 : 1;
      // A lead byte at n - 1 pairs with what may come after n.
      return i < n && goesOn && page.IsLead(bytes[i]) ? i : n;
    }
    case CharacterForm::Utf8:
      break;
  }
  if (!goesOn) return n;
  // A sequence that the bytes before n leave open starts at most 3 back;
  // what comes after it is unread, and may join the cluster before it.
  std::size_t whole = n;
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    if (utf8::IsContinuation(bytes[n - back])) continue;
    if (utf8::MayContinuePast(bytes + n - back, back)) whole = n - back;
    break;
  }
  return grapheme::WholeClusterPrefixFollowedBy(text, whole, grapheme::kAnything);
}

}  // namespace kwirlax
