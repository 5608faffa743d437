// Reads the system's ANSI code page: its number, its lead byte ranges, and
// its bytes for "û", all from KERNEL32.
#include "runtime/system_code_page.h"

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace kwirlax {
namespace {

enum : std::uint8_t { kNotRead, kBeingKept, kKept };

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
// The kept code page, and whether it is kept yet: the first caller to find
// it unread keeps its own reading; any other caller meanwhile uses its own.
// No lock and no guarded static, whose guard would need the language
// run-time.
CodePage KwirlaxSystemCodePage;
std::atomic<std::uint8_t> KwirlaxSystemCodePageState{kNotRead};
}

const CodePage& SystemCodePage(CodePage& scratch) {
  if (KwirlaxSystemCodePageState.load(std::memory_order_acquire) == kKept) {
    return KwirlaxSystemCodePage;
  }
  scratch = ReadSystemCodePage();
  std::uint8_t unread = kNotRead;
  if (KwirlaxSystemCodePageState.compare_exchange_strong(unread, kBeingKept,
                                                         std::memory_order_acquire)) {
    KwirlaxSystemCodePage = scratch;
    KwirlaxSystemCodePageState.store(kKept, std::memory_order_release);
  }
  return scratch;
}

}  // namespace kwirlax
