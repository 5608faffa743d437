// Byte sequences that are no UTF-8 character, one of each kind that the
// table of well-formed byte sequences leaves out, each range at both of its
// edges: the tests of the code pages' writers and of the stand-in host's
// reading of typed text take them all from here. In UTF-8 each byte of them
// is a character of its own.
#pragma once

#include <string_view>

namespace kwirlax::testing {

struct MalformedUtf8 {
  std::string_view bytes;
  const char* kind;
};

inline constexpr MalformedUtf8 kMalformedUtf8[] = {
    {"\x80", "a continuation with no lead"},
    {"\xBF", "a continuation with no lead"},
    {"\xBF\x80", "two continuations with no lead"},
    {"\xC0\x80", "C0: a two-byte overlong form"},
    {"\xC0\xAF", "C0: a two-byte overlong form"},
    {"\xC1\xBF", "C1: a two-byte overlong form"},
    {"\xE0\x80\x80", "E0 80: a three-byte overlong form"},
    {"\xE0\x80\xAF", "E0 80: a three-byte overlong form"},
    {"\xE0\x9F\xBF", "E0 9F: a three-byte overlong form"},
    {"\xED\xA0\x80", "ED A0: a surrogate"},
    {"\xED\xBF\xBF", "ED BF: a surrogate"},
    {"\xF0\x80\x80\x80", "F0 80: a four-byte overlong form"},
    {"\xF0\x82\x82\xAC", "F0 82: a four-byte overlong form"},
    {"\xF0\x8F\xBF\xBF", "F0 8F: a four-byte overlong form"},
    {"\xF4\x90\x80\x80", "F4 90: past U+10FFFF"},
    {"\xF4\xBF\xBF\xBF", "F4 BF: past U+10FFFF"},
    {"\xF5\x80\x80\x80", "F5: past U+10FFFF"},
    {"\xF7\xBF\xBF\xBF", "F7: past U+10FFFF"},
    {"\xF8\x88\x80\x80\x80", "F8: a five-byte form"},
    {"\xFC\x84\x80\x80\x80\x80", "FC: a six-byte form"},
    {"\xFE", "FE: never UTF-8"},
    {"\xFF", "FF: never UTF-8"},
    // Sequences cut short: malformed before any byte that does not continue
    // them, and where the text ends, or its NUL comes.
    {"\xC3", "a two-byte lead cut short"},
    {"\xE3\x81", "a three-byte sequence cut short"},
    {"\xED\x80", "a three-byte sequence cut short"},
    {"\xF0\x9F\x98", "a four-byte sequence cut short"},
    {"\xF4\x8F\xBF", "a four-byte sequence cut short"},
};

}  // namespace kwirlax::testing
