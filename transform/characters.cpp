// The code pages' characters for callers that have no form of their own.
// (utf8::Cut lives beside the cluster rules that it takes, in grapheme.cpp.)
#include "transform/characters.h"

namespace kwirlax {

// Needs i < end, as both multi-byte forms read text[i] at once. A character cut short by end
// counts as 1 byte, so stepping by the result never passes end.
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
      // The run of lead bytes before i - 1 decides by parity: for A, lead, lead and i = 3 the run
      // is 1, odd, so the character starts at 1.
      return pairs::Previous(page, BytesOf(text), i);
    case CharacterForm::Utf8:
      return utf8::Previous(BytesOf(text), i);
    case CharacterForm::SingleByte:
    case CharacterForm::SingleByteWithMarks:
      break;
  }
  // With i at 0 this would wrap round, hence the need for 0 < i.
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
  // Any byte boundary is a character boundary here, so goesOn changes nothing.
  return n;
}

}  // namespace kwirlax
