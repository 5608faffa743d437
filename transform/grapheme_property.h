// The grapheme cluster break property of a character (UAX #29): what the
// cluster rules (transform/grapheme.h) and the generated table of runs
// (transform/grapheme_table.h) share.
#pragma once

#include <cstdint>

namespace kwirlax::grapheme {

// The grapheme cluster break property, with Extended_Pictographic (which
// only characters of the property Other have) as a value of its own.
enum Property : std::uint8_t {
  kOther,
  kCr,
  kLf,
  kControl,
  kExtend,
  kZwj,
  kRegionalIndicator,
  kPrepend,
  kSpacingMark,
  kL,
  kV,
  kT,
  kLv,
  kLvt,
  kExtendedPictographic,
  // The table's run of Hangul syllables, LV and LVT in turn: never a
  // character's property.
  kHangulSyllable,
  // What may follow a cut instead of a character: nothing, or bytes not
  // read (any character at all).
  kTextEnds,
  kAnything,
};

}  // namespace kwirlax::grapheme
