#include "host/system_code_page.h"

#include <windows.h>

namespace kwirlax::host {

SystemCodePage::SystemCodePage() : number_(GetACP()) {}

std::optional<std::string> SystemCodePage::BytesOf(char32_t character) const {
  wchar_t wide[2];
  int units = 1;
  if (character >= 0x10000) {
    wide[0] = static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
    units = 2;
  } else {
    wide[0] = static_cast<wchar_t>(character);
  }
  // No best fit: a character that the code page lacks is not sent as a look-alike
  // ("e" for "é"). UTF-8 takes no such flag.
  const DWORD flags = number_ == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  char bytes[8];
  const int size =
      WideCharToMultiByte(CP_ACP, flags, wide, units, bytes, sizeof bytes, nullptr, nullptr);
  if (size <= 0) return std::nullopt;
  // Held only if the bytes read back as the same character: the default
  // character stands in for one that the code page cannot hold.
  wchar_t back[4];
  const int backUnits = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, size, back, 4);
  if (backUnits != units || back[0] != wide[0] || (units == 2 && back[1] != wide[1])) {
    return std::nullopt;
  }
  return std::string(bytes, static_cast<std::size_t>(size));
}

std::string SystemCodePage::Utf8Of(std::string_view text) const {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring wide(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return Utf8OfWide(wide);
}

}  // namespace kwirlax::host
