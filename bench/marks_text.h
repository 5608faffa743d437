// The texts of the single-byte code pages of marks that the benchmarks work
// on: a chat-like sentence of each script, its letters with their marks,
// and ASCII with one of the script's letters (with a mark where it has
// them) every 40 bytes; each cut after a whole unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/sample_text.h"
#include "transform/code_page.h"

namespace kwirlax::bench {

struct MarksSample {
  unsigned page;
  const char* script;  // the script's own text
  const char* unit;    // one letter and its mark
};

inline constexpr MarksSample kMarksSamples[] = {
    {874,
     // Thai
     "\xCA\xC7\xD1\xCA\xB4\xD5\xA4\xC3\xD1\xBA \xC7\xD1\xB9\xB9\xD5\xE9\xCD"
     "\xD2\xA1\xD2\xC8\xB4\xD5\xC1\xD2\xA1 \xE0\xC3\xD2\xE4\xBB\xE0\xB7\xD5"
     "\xE8\xC2\xC7\xB7\xD0\xE0\xC5\xA1\xD1\xB9\xE4\xCB\xC1 \xB9\xE9\xD3\xE3"
     "\xCA\xE1\xC5\xD0\xB7\xC3\xD2\xC2\xA2\xD2\xC7 ",
     "\xB7\xD5"},
    {1255,
     // Hebrew with points
     "\xF9\xC8\xD1\xEC\xE5\xC9\xED \xF2\xC2\xEC\xC5\xE9\xEB\xC6\xED, \xEE\xC7"
     "\xE4 \xF9\xC0\xCC\xD1\xEC\xE5\xC9\xEE\xC0\xEA\xC8 \xE4\xC7\xE9\xCC\xE5"
     "\xC9\xED? \xE1\xC0\xCC\xF8\xC5\xE0\xF9\xC4\xD1\xE9\xFA \xE1\xC8\xCC\xF8"
     "\xC8\xE0 \xE0\xC1\xEC\xC9\xE4\xC4\xE9\xED ",
     "\xF9\xC8"},
    {1256,
     // Arabic with harakat
     "\xC7\xF3\xE1\xD3\xF3\xF8\xE1\xF3\xC7\xE3\xF5 \xDA\xF3\xE1\xF3\xED\xFA"
     "\xDF\xF5\xE3\xFA\xA1 \xDF\xF3\xED\xFA\xDD\xF3 \xCD\xF3\xC7\xE1\xF5\xDF"
     "\xF3 \xC7\xE1\xFA\xED\xF3\xE6\xFA\xE3\xF3\xBF \xD4\xF5\xDF\xFA\xD1\xF0"
     "\xC7 \xCC\xF3\xD2\xF6\xED\xE1\xF0\xC7 ",
     "\xD3\xF3"},
    {1258,
     // Vietnamese, its tones as marks
     "Ti\xEA\xECng Vi\xEA\xF2t c\xF3 d\xE2\xECu: ch\xFAng t\xF4i \xF0i ho\xF2"
     "c"
     ", tr\xF5\xCCi h\xF4m nay \xF0"
     "e\xF2p l\xE3\xECm. Ca\xD2m \xF5n ba\xF2n! ",
     "\xEA\xEC"},
};

inline constexpr unsigned kMarksPages[] = {874, 1255, 1256, 1258};

inline const MarksSample& MarksSampleOf(unsigned page) {
  for (const MarksSample& sample : kMarksSamples) {
    if (sample.page == page) return sample;
  }
  return kMarksSamples[0];
}

// size bytes of the script's text (sparse: ASCII with a unit of it every 40
// bytes), cut before a unit that would not fit whole.
inline std::string MarksText(unsigned page, std::size_t size, bool sparse) {
  const MarksSample& sample = MarksSampleOf(page);
  const std::string piece =
      sparse ? SampleText(40 - std::string(sample.unit).size()) + sample.unit : sample.script;
  std::string text;
  while (text.size() + piece.size() <= size) text += piece;
  const CodePage codePage = DescribeCodePage(page, nullptr, 0, "");
  for (std::size_t i = 0; i < piece.size() && text.size() < size; ++i) {
    // A mark stays with what it follows.
    std::size_t end = i + 1;
    while (end < piece.size() && codePage.IsMarkByte(static_cast<unsigned char>(piece[end]))) ++end;
    if (text.size() + (end - i) > size) break;
    text.append(piece, i, end - i);
    i = end - 1;
  }
  return text;
}

}  // namespace kwirlax::bench
