// The stand-in host's own Win32 parts, run in the tests' process: the window
// that takes toast requests, and the system's code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/system_code_page.h"
#include "host/toast_window.h"
#include "toast/toast_record.h"

namespace kwirlax::testing {
namespace {

// lParam 0 is an 8-bit record, 1 a wide one; the host reads nothing behind
// any other, and counts it.
TEST(HostToastWindow, ReadsTheRecordThatLParamNamesAndIgnoresAnyOther) {
  const host::SystemCodePage codePage;
  host::ToastWindow toastWindow(codePage);
  const HWND window = FindWindowExA(nullptr, nullptr, "KwirlaxStandInHost", nullptr);
  ASSERT_NE(window, nullptr);
  const UINT message = RegisterWindowMessageA(kToastMessageName);

  ToastRecord ansi;
  FillToastRecord(ansi, "eight-bit", "T", nullptr, 0, kWindows1252);
  ToastRecordW wide;
  FillToastRecordW(wide, u"wide", "W", nullptr, 0);
  const struct {
    const void* record;
    std::uintptr_t lParam;
    LRESULT answer;
  } requests[] = {
      {&ansi, 0, 1}, {&ansi, 2, 0}, {&wide, 1, 1}, {&ansi, 0xFFFFFFFF, 0}, {&wide, 0x100, 0},
  };
  for (const auto& r : requests) {
    EXPECT_EQ(SendMessageA(window, message, reinterpret_cast<WPARAM>(r.record),
                           static_cast<LPARAM>(r.lParam)),
              r.answer)
        << r.lParam;
  }
  const std::vector<host::ToastTexts> arrived = toastWindow.TakeArrived();
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ(arrived[0].message, "eight-bit");
  EXPECT_EQ(arrived[0].title, "T");
  EXPECT_EQ(arrived[1].message, "wide");
  EXPECT_EQ(arrived[1].title, "W");
  EXPECT_EQ(toastWindow.TakeIgnored(), 3u);
  EXPECT_EQ(toastWindow.TakeIgnored(), 0u);  // counted since the last call
}

// The Wine tests run under a locale that gives Windows-1252 (scripts/wine-prefix).
TEST(HostCodePage, HoldsWhatWindows1252HoldsAndNoLookAlike) {
  const host::SystemCodePage codePage;
  if (codePage.Number() != 1252) GTEST_SKIP() << "the system code page is " << codePage.Number();
  const struct {
    char32_t character;
    std::optional<std::string> bytes;
  } cases[] = {
      {U'a', "a"},
      {U'?', "?"},
      {U'\u00E9', "\xE9"},  // é
      {U'\u00FF', "\xFF"},  // ÿ
      {U'\u20AC', "\x80"},  // €
      {U'\u0178', "\x9F"},  // Ÿ
      // A best fit would send "a", "A" and "-" for these.
      {U'\u0101', std::nullopt},  // ā
      {U'\u0100', std::nullopt},  // Ā
      {U'\u2010', std::nullopt},  // a hyphen
      {U'\u3042', std::nullopt},  // あ
      {U'\u0416', std::nullopt},  // Ж
      {U'\U0001F600', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codePage.BytesOf(c.character), c.bytes) << static_cast<std::uint32_t>(c.character);
  }
  EXPECT_EQ(codePage.Utf8Of("y0\xFB \x80\x9F\xE9"), "y0\xC3\xBB \xE2\x82\xAC\xC5\xB8\xC3\xA9");
  EXPECT_EQ(codePage.Utf8Of(""), "");
}

}  // namespace
}  // namespace kwirlax::testing
