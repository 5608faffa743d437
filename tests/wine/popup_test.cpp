// The stand-in host's pop-up toasts, looked at from outside as a person
// would see them: run the host with pop-ups on, find its pop-up windows,
// read what they show, and watch them close.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "host/host_text.h"
#include "host/toast_popup.h"
#include "plugin/settings.h"
#include "tests/expected_texts.h"

namespace kwirlax::testing {
namespace {

constexpr char kHostFile[] = "kwirlax-host.exe";  // beside the tests, as the DLL is
constexpr DWORD kPatienceMs = 30000;              // far beyond any pop-up's time

std::wstring TextOf(HWND window) {
  // WM_GETTEXT, unlike GetWindowText, reaches controls of another process.
  wchar_t text[512] = {};
  SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
  return text;
}

// A pop-up as it was when it was read: it may close by itself soon after.
struct Popup {
  HWND window;
  std::wstring title, message, link;
  RECT rect;
  bool topmost;
  RECT titleRect, messageRect, linkRect;  // its controls'
};

constexpr int kControlIds[] = {host::kPopupTitleId, host::kPopupMessageId, host::kPopupLinkId};

// What a person would see: the pop-up on the screen with all its texts.
bool ShownWhole(HWND window) {
  return IsWindowVisible(window) &&
         std::all_of(std::begin(kControlIds), std::end(kControlIds),
                     [&](int id) { return GetDlgItem(window, id) != nullptr; });
}

// The rectangle of a pop-up's control, in screen pixels.
RECT ControlRect(HWND popup, int id) {
  RECT rect{};
  GetWindowRect(GetDlgItem(popup, id), &rect);
  return rect;
}

// Read once it is shown whole: the host sets every text before the show.
Popup Read(HWND window) {
  Popup popup{window,
              TextOf(window),
              TextOf(GetDlgItem(window, host::kPopupMessageId)),
              TextOf(GetDlgItem(window, host::kPopupLinkId)),
              {},
              (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0,
              ControlRect(window, host::kPopupTitleId),
              ControlRect(window, host::kPopupMessageId),
              ControlRect(window, host::kPopupLinkId)};
  GetWindowRect(window, &popup.rect);
  return popup;
}

// The host, run with the chat lines given, its output thrown away.
class HostProcess {
 public:
  explicit HostProcess(const std::string& arguments) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    null_ = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = null_;
    std::string commandLine = std::string("\"") + kHostFile + "\" " + arguments;
    started_ = CreateProcessA(kHostFile, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              nullptr, &startup, &process_) != 0;
  }
  ~HostProcess() {
    if (started_) {
      TerminateProcess(process_.hProcess, 1);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    CloseHandle(null_);
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  bool started() const { return started_; }
  bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  // The host's pop-up windows that exist now, shown or not yet.
  std::vector<HWND> PopupWindows() const {
    Search search{process_.dwProcessId, {}};
    EnumWindows(&HostProcess::Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  // Waits until count pop-ups are shown whole, and gives those shown whole;
  // on a timeout, fails the test with what it saw last.
  std::vector<Popup> WaitForPopups(std::size_t count) const {
    std::vector<HWND> windows;
    std::vector<Popup> whole;
    for (DWORD waited = 0;; waited += 50) {
      windows = PopupWindows();
      whole.clear();
      for (const HWND window : windows) {
        if (!ShownWhole(window)) continue;
        const Popup popup = Read(window);
        if (IsWindow(window)) whole.push_back(popup);  // not closed while being read
      }
      if (whole.size() >= count || waited >= kPatienceMs) break;
      Sleep(50);
    }
    if (whole.size() < count) {
      std::string seen = windows.empty() ? " none" : "";
      for (const HWND window : windows) {
        seen += IsWindowVisible(window) ? " [visible," : " [hidden,";
        for (const int id : kControlIds) seen += GetDlgItem(window, id) ? " control" : " none";
        seen += "]";
      }
      ADD_FAILURE() << "after " << kPatienceMs << " ms, " << whole.size() << " of " << count
                    << " pop-ups shown whole; the host's pop-up windows:" << seen;
    }
    return whole;
  }

  // The exit code, or -1 when the host did not end in time.
  int Finish() {
    DWORD code = 0;
    if (WaitForSingleObject(process_.hProcess, kPatienceMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.hProcess, &code)) {
      return -1;
    }
    return static_cast<int>(code);
  }

 private:
  struct Search {
    DWORD processId;
    std::vector<HWND> found;
  };
  static BOOL CALLBACK Collect(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t windowClass[64] = {};
    GetClassNameW(window, windowClass, std::size(windowClass));
    if (owner == search.processId && std::wstring(windowClass) == host::kPopupClass) {
      search.found.push_back(window);
    }
    return TRUE;
  }

  HANDLE null_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// How tall a text wrapped at width is in the pop-ups' font, the stock one
// that every process shares.
LONG WrappedHeight(const std::wstring& text, LONG width) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
  RECT rect{0, 0, width, 0};
  DrawTextW(screen, text.c_str(), -1, &rect,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return rect.bottom - rect.top;
}

// True once none of the windows is left, waiting at most kPatienceMs in all.
bool AllGone(const std::vector<HWND>& windows) {
  const auto anyLeft = [&] { return std::any_of(windows.begin(), windows.end(), IsWindow); };
  for (DWORD waited = 0; waited < kPatienceMs && anyLeft(); waited += 50) Sleep(50);
  return !anyLeft();
}

// Pop-ups as they should stand: inside the work area, the lowest and the
// rightmost near its bottom right corner, none over another.
void ExpectStackedAtTheBottomRightOf(const RECT& area, const std::vector<RECT>& rects) {
  LONG right = area.left, bottom = area.top;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const RECT& rect = rects[i];
    EXPECT_TRUE(rect.left >= area.left && rect.top >= area.top && rect.right <= area.right &&
                rect.bottom <= area.bottom)
        << i << " at " << rect.left << "," << rect.top << "-" << rect.right << "," << rect.bottom
        << " in " << area.left << "," << area.top << "-" << area.right << "," << area.bottom;
    right = std::max(right, rect.right);
    bottom = std::max(bottom, rect.bottom);
    for (std::size_t j = 0; j < i; ++j) {
      RECT common{};
      EXPECT_FALSE(IntersectRect(&common, &rect, &rects[j])) << i << " over " << j;
    }
  }
  EXPECT_LE(area.right - right, 16);
  EXPECT_LE(area.bottom - bottom, 16);
}

RECT WorkArea() {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

TEST(HostPopups, EachToastPopsUpAtTheBottomRightAndClosesByItself) {
  // Six seconds, so that the first is still up when the third shows on a busy
  // machine; all is read as soon as the three are up.
  HostProcess host("--popups --popup-ms 6000 \"/xleet a\" \"/xbw b\" \"/xmixed c\"");
  ASSERT_TRUE(host.started()) << GetLastError();
  const std::vector<Popup> popups = host.WaitForPopups(3);
  ASSERT_EQ(popups.size(), 3u);

  std::vector<std::wstring> messages;
  for (const Popup& popup : popups) {
    EXPECT_EQ(popup.title, host::WideOf(expected::kToastTitle));
    EXPECT_EQ(popup.link, host::WideOf(KWIRLAX_SITE_URL));
    messages.push_back(popup.message);
    EXPECT_TRUE(popup.topmost);
    // Title, message and link stand in that order inside the pop-up, and
    // the message has room for all its lines.
    const RECT& title = popup.titleRect;
    const RECT& message = popup.messageRect;
    const RECT& link = popup.linkRect;
    EXPECT_GE(title.top, popup.rect.top);
    EXPECT_LE(title.bottom, message.top);
    EXPECT_LE(message.bottom, link.top);
    EXPECT_LE(link.bottom, popup.rect.bottom);
    EXPECT_GE(message.bottom - message.top,
              WrappedHeight(popup.message, message.right - message.left))
        << "the message is cut";
  }
  for (const char* thanks :
       {expected::kLeetThanks, expected::kBackwardsThanks, expected::kMixedCaseThanks}) {
    EXPECT_EQ(std::count(messages.begin(), messages.end(), host::WideOf(thanks)), 1) << thanks;
  }

  std::vector<RECT> rects;
  for (const Popup& popup : popups) rects.push_back(popup.rect);
  ExpectStackedAtTheBottomRightOf(WorkArea(), rects);

  // Nobody touches them: they close by themselves, and then the host ends.
  std::vector<HWND> windows;
  for (const Popup& popup : popups) windows.push_back(popup.window);
  EXPECT_TRUE(AllGone(windows));
  EXPECT_EQ(host.Finish(), 0);
}

TEST(HostPopups, EachPopupClosesWhenTheTimeGivenIsUp) {
  // A second: each pop-up closes well before the six seconds that pop-ups
  // stay by default, and none before its second is up. Each is timed from
  // when it is first seen whole to when it is gone, while the host runs.
  using Clock = std::chrono::steady_clock;
  struct Seen {
    HWND window;
    Clock::time_point shown, gone;
  };
  const Clock::time_point start = Clock::now();
  HostProcess host("--popups --popup-ms 1000 \"/xleet a\" \"/xbw b\"");
  ASSERT_TRUE(host.started()) << GetLastError();
  std::vector<Seen> seen;
  const auto allGone = [&] {
    return std::all_of(seen.begin(), seen.end(),
                       [](const Seen& s) { return s.gone != Clock::time_point{}; });
  };
  while ((host.running() || !allGone()) &&
         Clock::now() - start < std::chrono::milliseconds(kPatienceMs)) {
    for (const HWND window : host.PopupWindows()) {
      if (ShownWhole(window) && std::none_of(seen.begin(), seen.end(),
                                             [&](const Seen& s) { return s.window == window; })) {
        seen.push_back({window, Clock::now(), {}});
      }
    }
    for (Seen& s : seen) {
      if (s.gone == Clock::time_point{} && !IsWindow(s.window)) s.gone = Clock::now();
    }
    Sleep(20);
  }
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    ASSERT_NE(s.gone, Clock::time_point{}) << "a pop-up still open";
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    EXPECT_LT(duration_cast<milliseconds>(s.gone - s.shown).count(), 4000);
    EXPECT_GE(duration_cast<milliseconds>(s.gone - start).count(), 1000);
  }
  EXPECT_EQ(host.Finish(), 0);
}

TEST(HostPopups, AClickClosesAPopupBeforeItsTime) {
  HostProcess host("--popups --popup-ms 600000 \"/xleet a\"");  // ten minutes
  ASSERT_TRUE(host.started()) << GetLastError();
  const std::vector<Popup> popups = host.WaitForPopups(1);
  ASSERT_EQ(popups.size(), 1u);
  // A click on the message: the text itself lets clicks through to its
  // pop-up, which takes them. The click goes to the pop-up's own window, so
  // no other window over that point of the screen can take it.
  const HWND popup = popups[0].window;
  const HWND message = GetDlgItem(popup, host::kPopupMessageId);
  RECT rect{};
  GetWindowRect(message, &rect);
  POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  EXPECT_EQ(SendMessageW(message, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)), HTTRANSPARENT);
  ScreenToClient(popup, &point);
  ASSERT_TRUE(PostMessageW(popup, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y)));
  // The pop-up may be gone already: it closes on the press.
  PostMessageW(popup, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  EXPECT_TRUE(AllGone({popups[0].window}));
  EXPECT_EQ(host.Finish(), 0);
}

// In this thread, which shows the pop-ups below: whether a pop-up was ever
// visible while one of its texts was still to come. The hook runs before
// each window of the thread is made, so a text added after the show is seen
// as it comes.
struct ShowWatch {
  bool textAfterShow = false;
};
ShowWatch* watch = nullptr;

LRESULT CALLBACK WatchTextsAfterShow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const HWND parent = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->hwndParent;
    wchar_t windowClass[64] = {};
    if (parent != nullptr && GetClassNameW(parent, windowClass, std::size(windowClass)) > 0 &&
        std::wstring(windowClass) == host::kPopupClass && IsWindowVisible(parent)) {
      watch->textAfterShow = true;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK CollectPopups(HWND window, LPARAM found) {
  wchar_t windowClass[64] = {};
  GetClassNameW(window, windowClass, std::size(windowClass));
  if (std::wstring(windowClass) == host::kPopupClass) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

TEST(HostPopups, APopupIsShownOnlyOnceItsTextsAreIn) {
  // In this process: the pop-ups of the host's own code, watched as they are
  // built, which no other program can see without racing the host.
  ShowWatch seen;
  watch = &seen;
  const HHOOK hook = SetWindowsHookExW(WH_CBT, &WatchTextsAfterShow, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr) << GetLastError();
  {
    host::ToastPopups popups(600000);
    const host::ToastTexts toast{expected::kToastTitle, expected::kLeetThanks, KWIRLAX_SITE_URL};
    popups.Show(toast);
    popups.Show(toast);
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), &CollectPopups, reinterpret_cast<LPARAM>(&windows));
    ASSERT_EQ(windows.size(), 2u);
    for (const HWND window : windows) EXPECT_TRUE(ShownWhole(window));
  }
  UnhookWindowsHookEx(hook);
  watch = nullptr;
  EXPECT_FALSE(seen.textAfterShow) << "a pop-up was visible before all its texts were in";
}

// The work area of this process, changed for a test and put back as it was
// however the test ends.
class WorkAreaChange {
 public:
  explicit WorkAreaChange(RECT area) {
    changed_ = SystemParametersInfoW(SPI_GETWORKAREA, 0, &previous_, 0) &&
               SystemParametersInfoW(SPI_SETWORKAREA, 0, &area, 0);
  }
  ~WorkAreaChange() {
    if (changed_) SystemParametersInfoW(SPI_SETWORKAREA, 0, &previous_, 0);
  }
  WorkAreaChange(const WorkAreaChange&) = delete;
  WorkAreaChange& operator=(const WorkAreaChange&) = delete;

  bool changed() const { return changed_; }

 private:
  RECT previous_{};
  bool changed_ = false;
};

TEST(HostPopups, PopupsStayInsideAWorkAreaSmallerThanTheScreen) {
  // Under Wine's null driver the work area is the whole screen. Here it
  // leaves room for a taskbar at the bottom and a bar on the right, and the
  // pop-ups of the host's own code, shown in this process, keep out of both.
  RECT area = WorkArea();
  area.right -= 48;
  area.bottom -= 40;
  const WorkAreaChange change(area);
  ASSERT_TRUE(change.changed()) << GetLastError();
  const RECT now = WorkArea();
  ASSERT_TRUE(EqualRect(&now, &area));
  host::ToastPopups popups(600000);
  const host::ToastTexts toast{expected::kToastTitle, expected::kLeetThanks, KWIRLAX_SITE_URL};
  for (int i = 0; i < 3; ++i) popups.Show(toast);
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectPopups, reinterpret_cast<LPARAM>(&windows));
  ASSERT_EQ(windows.size(), 3u);
  std::vector<RECT> rects;
  for (const HWND window : windows) {
    RECT rect{};
    GetWindowRect(window, &rect);
    rects.push_back(rect);
  }
  ExpectStackedAtTheBottomRightOf(area, rects);
}

TEST(HostPopups, WithoutADisplayToastsAreOnlyPrinted) {
  // Wine's null graphics driver, under which the tests run, is no display.
  // A pop-up would keep the host running for its ten minutes.
  HostProcess host("--popup-ms 600000 \"/xleet a\"");
  ASSERT_TRUE(host.started()) << GetLastError();
  EXPECT_EQ(host.Finish(), 0);
}

}  // namespace
}  // namespace kwirlax::testing
