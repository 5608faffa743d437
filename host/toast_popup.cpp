/*
 * Shows toasts as small topmost windows that close on a click or after a set time. Show measures
 * the message, asks PlacePopup for a free place, records the window in open_ and adds three text
 * controls. Timers and clicks arrive through the thread's message loop, so pop-ups close only
 * while the owner pumps messages, as WaitUntilAllClosed does. However a window is destroyed,
 * WM_DESTROY takes it out of open_, which frees its place.
 */
#include "host/toast_popup.h"

#include <algorithm>

#include "host/host_text.h"

namespace kwirlax::host {
namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr int kWidth = 340;
constexpr int kPadding = 8;
constexpr COLORREF kLinkColour = RGB(0, 0, 192);

// Copies the font's description and changes only the weight. The result is a new font that the
// caller must delete.
HFONT BoldOf(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  description.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&description);
}

int LineHeightOf(HFONT font) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  // The old font goes back before the screen's device context is released, so that the context
  // does not keep hold of the caller's font.
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
}

// The height of text wrapped at width, as a left-aligned static control
// without prefixes draws it.
int WrappedHeightOf(HFONT font, const std::wstring& text, int width) {
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(screen, font);
  RECT rect{0, 0, width, 0};
  // DT_CALCRECT draws nothing: it only moves the rectangle's bottom to fit the wrapped text.
  DrawTextW(screen, text.c_str(), -1, &rect,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return rect.bottom - rect.top;
}

}  // namespace

// The bold font and the line height are derived from font_, so the class must declare font_ before
// them. font_ is a stock object and is not deleted; titleFont_ is the object's own.
ToastPopups::ToastPopups(UINT displayMilliseconds)
    : displayMilliseconds_(displayMilliseconds),
      font_(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))),
      titleFont_(BoldOf(font_)),
      lineHeight_(LineHeightOf(font_)) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &ToastPopups::WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
  windowClass.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  windowClass.lpszClassName = kPopupClass;
  RegisterClassW(&windowClass);
}

ToastPopups::~ToastPopups() {
  while (!open_.empty()) DestroyWindow(open_.back().window);
  DeleteObject(titleFont_);
}

void ToastPopups::AddControl(HWND popup, int id, DWORD style, const std::string& text, HFONT font,
                             const Rect& rect) const {
  // Plain static controls: a click on one reaches the pop-up itself.
  const HWND control = CreateWindowExW(
      0, L"STATIC", WideOf(text).c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, rect.left,
      rect.top, rect.right - rect.left, rect.bottom - rect.top, popup,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void ToastPopups::Show(const ToastTexts& toast) {
  const int inner = kWidth - 2 * kPadding - 2;  // the border takes a pixel each side
  // An empty message still takes one line, so the layout keeps its three rows.
  const int messageHeight =
      std::max(WrappedHeightOf(font_, WideOf(toast.message), inner), lineHeight_);
  // Padding above and below, half of it between the three texts, and the border.
  const int height = 3 * kPadding + 2 * lineHeight_ + messageHeight + 2;
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  std::vector<Rect> taken;
  for (const Open& open : open_) taken.push_back(open.rect);
  const Rect place =
      PlacePopup({area.left, area.top, area.right, area.bottom}, kWidth, height, taken);

  // Built hidden and shown last, so that nobody sees it, nor finds it
  // visible from another program, before its three texts are in place.
  const std::string title = toast.title.value_or("");
  // The last argument hands this object to WindowProc, which keeps the pointer for the window's
  // life, so the object must stay at its address while pop-ups are open.
  const HWND popup = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                     kPopupClass, WideOf(title).c_str(), WS_POPUP | WS_BORDER,
                                     place.left, place.top, kWidth, height, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), const_cast<ToastPopups*>(this));
  if (popup == nullptr) return;
  open_.push_back({popup, place});

  int top = kPadding;
  AddControl(popup, kPopupTitleId, SS_LEFTNOWORDWRAP, title, titleFont_,
             {kPadding, top, kPadding + inner, top + lineHeight_});
  top += lineHeight_ + kPadding / 2;
  AddControl(popup, kPopupMessageId, SS_LEFT, toast.message, font_,
             {kPadding, top, kPadding + inner, top + messageHeight});
  top += messageHeight + kPadding / 2;
  AddControl(popup, kPopupLinkId, SS_LEFTNOWORDWRAP, toast.link.value_or(""), font_,
             {kPadding, top, kPadding + inner, top + lineHeight_});

  // Without a callback the timer arrives as WM_TIMER in WindowProc.
  SetTimer(popup, kCloseTimer, displayMilliseconds_, nullptr);
  // Shown without activation, so the keyboard focus stays where the user is typing.
  ShowWindow(popup, SW_SHOWNOACTIVATE);
}

void ToastPopups::WaitUntilAllClosed() {
  MSG message;
  // GetMessageW sleeps until a message comes, and the pop-ups' own timers make sure that one does.
  // A quit message or an error ends the wait early, with pop-ups possibly still open.
  while (!open_.empty() && GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK ToastPopups::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Stores the owner as soon as creation begins. The message then still goes on to DefWindowProcW,
  // whose result lets the creation continue. Messages that come earlier find a null owner.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ToastPopups*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_TIMER:
    case WM_LBUTTONDOWN:
      DestroyWindow(window);
      return 0;
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      const bool link = GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kPopupLinkId;
      SetTextColor(dc, link ? kLinkColour : GetSysColor(COLOR_INFOTEXT));
      SetBkColor(dc, GetSysColor(COLOR_INFOBK));
      // The control paints its background with this brush. It is the system's own, so nobody here
      // deletes it.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
    }
    // Reached from the timer, a click and the destructor alike, so this is the one place that
    // forgets a window.
    case WM_DESTROY:
      KillTimer(window, kCloseTimer);
      if (self != nullptr) {
        auto& open = self->open_;
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](const Open& o) { return o.window == window; }),
                   open.end());
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace kwirlax::host
