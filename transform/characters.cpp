// The code pages' characters: where UTF-8 is cut to keep whole clusters,
// and the layer for callers that have no form of their own.
#include "transform/characters.h"

#include "transform/grapheme.h"

namespace kwirlax {

std::size_t utf8::Cut(const Byte* text, std::size_t n, std::size_t end, bool goesOn) {
  const std::size_t whole = SequenceCut(text, n, end, goesOn);
  // What follows the cut: nothing, bytes not read, or a character whose
  // property the rules take (one that the unread bytes may still extend is
  // as good as unread).
  const char* const chars = reinterpret_cast<const char*>(text);
  grapheme::Property next = grapheme::kTextEnds;
  if (whole < end) {
    next = goesOn && MayContinuePast(text + whole, end - whole)
               ? grapheme::kAnything
               : grapheme::CharacterAt(chars, whole, end).property;
  } else if (goesOn) {
    next = grapheme::kAnything;
  }
  return grapheme::WholeClusterPrefixFollowedBy(chars, whole, next);
}

std::size_t Next(const CodePage& page, const char* text, std::size_t i, std::size_t end) {
  switch (page.form) {
    case CharacterForm::DoubleByte:
      return pairs::Next(page, BytesOf(text), i, end);
    case CharacterForm::Utf8:
      return utf8::Next(BytesOf(text), i, end);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  return 1;
}

std::size_t Previous(const CodePage& page, const char* text, std::size_t i) {
  switch (page.form) {
    case CharacterForm::DoubleByte:
      return pairs::Previous(page, BytesOf(text), i);
    case CharacterForm::Utf8:
      return utf8::Previous(BytesOf(text), i);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  return i - 1;
}

std::size_t Cut(const CodePage& page, const char* text, std::size_t n, std::size_t end,
                bool goesOn) {
  switch (page.form) {
    case CharacterForm::DoubleByte:
      return Cut<CharacterForm::DoubleByte>(page, BytesOf(text), n, end, goesOn);
    case CharacterForm::Utf8:
      return Cut<CharacterForm::Utf8>(page, BytesOf(text), n, end, goesOn);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  return n;
}

}  // namespace kwirlax
