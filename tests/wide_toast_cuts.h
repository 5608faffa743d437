// Wide toast messages about the record's 255 units, and how many of their
// first units the record keeps: a surrogate pair that does not fit is left
// out whole, a lone surrogate is kept as it came, and no unit past 254 is
// read to tell which a high surrogate at 254 is. The native and the Wine
// tests both take their cases from here.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kwirlax::expected {

struct WideToastCut {
  const char* what;
  std::u16string message;
  std::size_t kept;  // units; the rest of the record's text is zero
};

inline std::vector<WideToastCut> WideToastCuts() {
  const std::u16string grin = u"\U0001F600";  // D83D DE00
  const std::u16string high = u"\xD83D", low = u"\xDE00";
  const auto a = [](std::size_t count) { return std::u16string(count, u'a'); };
  return {
      {"254 units", a(254), 254},
      {"255 units", a(255), 255},
      {"256 units", a(256), 255},
      {"a pair at 253-254, the end", a(253) + grin, 255},
      {"a pair at 253-254, then more", a(253) + grin + u"b", 255},
      {"a pair at 254-255", a(254) + grin, 254},
      {"a pair at 254-255, then more", a(254) + grin + u"bc", 254},
      {"a pair at 255-256", a(255) + grin, 255},
      {"a pair at 252-253 and one at 254-255", a(252) + grin + grin, 254},
      // Unit 255 is never read, so a high surrogate at 254 is left out.
      {"a lone high surrogate at 254, the end", a(254) + high, 254},
      {"a lone high surrogate at 254, then a letter", a(254) + high + u"b", 254},
      {"two high surrogates at 254 and 255", a(254) + high + high, 254},
      {"a lone high surrogate at 253, then a letter", a(253) + high + u"b", 255},
      {"a lone low surrogate at 254", a(254) + low + u"b", 255},
      {"a lone low surrogate at 255", a(255) + low, 255},
      {"lone surrogates within the field", low + u"x" + high + u"y" + high, 5},
      {"a low half before a high, at 253-254", a(253) + low + high + u"b", 254},
  };
}

}  // namespace kwirlax::expected
