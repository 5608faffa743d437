// Toasts as a person sees them: small top-most windows at the bottom right
// of the work area, each closing by itself after a while or on a click.
#pragma once

#include <windows.h>

#include <vector>

#include "host/host_core.h"

namespace kwirlax::host {

// How other programs find a pop-up and its texts: the window's own text is
// the title; its controls hold the message and the link.
inline constexpr wchar_t kPopupClass[] = L"KwirlaxToastPopup";
inline constexpr int kPopupTitleId = 1;
inline constexpr int kPopupMessageId = 2;
inline constexpr int kPopupLinkId = 3;

class ToastPopups {
 public:
  explicit ToastPopups(UINT displayMilliseconds);
  ~ToastPopups();
  ToastPopups(const ToastPopups&) = delete;
  ToastPopups& operator=(const ToastPopups&) = delete;

  // Stacks a new pop-up, as tall as its message needs, over those still
  // open, without covering any. It is shown only once complete.
  void Show(const ToastTexts& toast);
  // Handles window messages until every pop-up has closed.
  void WaitUntilAllClosed();

 private:
  struct Open {
    HWND window;
    Rect rect;
  };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void AddControl(HWND popup, int id, DWORD style, const std::string& text, HFONT font,
                  const Rect& rect) const;

  UINT displayMilliseconds_;
  HFONT font_;
  HFONT titleFont_;
  int lineHeight_;
  std::vector<Open> open_;
};

}  // namespace kwirlax::host
