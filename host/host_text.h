// Text handling of the stand-in host: the user's terminal speaks UTF-8, the
// plug-in the system's code page, as the real host hands texts over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kwirlax::host {

// Malformed UTF-8 becomes "?", a lone surrogate U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

#if defined(_WIN32)
// Windows' wide strings are UTF-16.
inline std::wstring WideOf(std::string_view utf8) {
  const std::u16string text = Utf8ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}
inline std::string Utf8OfWide(std::wstring_view text) {
  return Utf16ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}
#endif

// The code page that the plug-in reads and writes: the system's in the host,
// a table of the test's own in the native tests.
class CodePage {
 public:
  virtual ~CodePage() = default;
  virtual std::uint32_t Number() const = 0;
  // The code page's bytes for one character; none when it cannot hold it.
  virtual std::optional<std::string> BytesOf(char32_t character) const = 0;
  // Text in the code page, as UTF-8.
  virtual std::string Utf8Of(std::string_view text) const = 0;
};

// A typed line as the plug-in gets it: each character that the code page
// cannot hold, and each malformed UTF-8 sequence, is a "?" and is counted.
struct CodePageText {
  std::string bytes;
  std::size_t lostCharacters = 0;
};
CodePageText InCodePage(std::string_view utf8, const CodePage& codePage);

// A chat line split as the host hands it over: the command word up to the
// first space, and the text after that space.
struct ChatCommand {
  std::string word;
  std::string text;
};
ChatCommand SplitChatLine(std::string_view line);

}  // namespace kwirlax::host
