/*
 * Converts text between UTF-8, UTF-16 and the plug-in's code page, and splits a chat line into
 * command and text. ForEachCodePoint does the UTF-8 decoding for both Utf8ToUtf16 and InCodePage,
 * and each of them decides what to put in place of a malformed sequence. AppendUtf8 is the encoder
 * for the way back.
 */
#include "host/host_text.h"

namespace kwirlax::host {
namespace {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Calls visit for each code point; a malformed sequence gives none, once.
template <typename Visit>
void ForEachCodePoint(std::string_view utf8, Visit visit) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    // The mask drops the length marker from the lead byte: 0x1F remains for two bytes, 0x0F for
    // three and 0x07 for four.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    // Checked before the loop, which would otherwise read past the end of a sequence cut short.
    bool valid = length != 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The shortest form only, no surrogate, nothing past U+10FFFF.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the least value 0x80 for two bytes, and so counts as malformed.
    valid = valid && cp >= kLeast[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp < 0xE000);
    visit(valid ? std::optional<char32_t>(cp) : std::nullopt);
    i += valid ? length : 1;
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  ForEachCodePoint(utf8, [&](std::optional<char32_t> read) {
    const char32_t cp = read.value_or(U'?');
    if (cp >= 0x10000) {
      // For U+1F600 the offset is 0xF600: its upper bits 0x3D give D83D and its lower ten bits
      // 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // The increment consumes the second half of the pair, so the loop does not meet it again as
      // a lone surrogate.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    AppendUtf8(out, cp);
  }
  return out;
}

CodePageText InCodePage(std::string_view utf8, const CodePage& codePage) {
  CodePageText out;
  ForEachCodePoint(utf8, [&](std::optional<char32_t> read) {
    const std::optional<std::string> bytes = read ? codePage.BytesOf(*read) : std::nullopt;
    if (bytes) {
      out.bytes += *bytes;
    } else {
      out.bytes += '?';
      // Only replacements count; a question mark that the user typed goes through the branch
      // above.
      ++out.lostCharacters;
    }
  });
  return out;
}

ChatCommand SplitChatLine(std::string_view line) {
  // Only the first space splits: "/a  b" gives "/a" and " b". Without a space the text is empty.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {std::string(line), {}};
  return {std::string(line.substr(0, space)), std::string(line.substr(space + 1))};
}

}  // namespace kwirlax::host
