// Text handling of the stand-in host: the user's terminal speaks UTF-8, the
// plug-in Windows-1252 bytes.
#pragma once

#include <string>
#include <string_view>

namespace kwirlax::host {

// Characters without a Windows-1252 byte, and malformed UTF-8, become "?".
std::string Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view utf8);

// A chat line split as the host hands it over: the command word up to the
// first space, and the text after that space.
struct ChatCommand {
  std::string word;
  std::string text;
};
ChatCommand SplitChatLine(std::string_view line);

}  // namespace kwirlax::host
