// Reads the system's ANSI code page: its number, its lead byte ranges, and
// its bytes for "û", all from KERNEL32.
#include "runtime/system_code_page.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "runtime/kept_code_page.h"

namespace kwirlax {
namespace {

CodePage ReadSystemCodePage() {
  const UINT number = GetACP();
  CPINFO info{};
  const bool described = GetCPInfo(number, &info) != 0;
  // U+00FB as the code page writes it, or nothing where it has none: with
  // no best fit, which would give a plain u, and no default character.
  const wchar_t circumflex[] = {0x00FB};
  char bytes[8];
  int length = 0;
  if (number == CP_UTF8) {
    length = WideCharToMultiByte(number, 0, circumflex, 1, bytes, sizeof bytes, nullptr, nullptr);
  } else {
    BOOL usedDefault = FALSE;
    length = WideCharToMultiByte(number, WC_NO_BEST_FIT_CHARS, circumflex, 1, bytes, sizeof bytes,
                                 nullptr, &usedDefault);
    if (usedDefault) length = 0;
  }
  return DescribeCodePage(
      number, described ? info.LeadByte : nullptr, described ? sizeof info.LeadByte : 0,
      std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
}

}  // namespace

extern "C" {
// The kept code page, and whether it is kept yet (runtime/kept_code_page.h).
CodePage KwirlaxSystemCodePage;
std::atomic<std::uint8_t> KwirlaxSystemCodePageState{kCodePageNotRead};
}

const CodePage& SystemCodePage(CodePage& scratch) {
  return KeepOnFirstUse(KwirlaxSystemCodePage, KwirlaxSystemCodePageState, scratch,
                        &ReadSystemCodePage);
}

}  // namespace kwirlax
