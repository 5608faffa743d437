// The host's own top-level window, which receives the plug-in's toast
// requests while the plug-in's send is in progress.
#pragma once

#include <windows.h>

#include <vector>

#include "host/host_core.h"

namespace kwirlax::host {

class ToastWindow {
 public:
  // The 8-bit records' texts are read through codePage, which outlives
  // this window.
  explicit ToastWindow(const CodePage& codePage);
  ~ToastWindow();
  ToastWindow(const ToastWindow&) = delete;
  ToastWindow& operator=(const ToastWindow&) = delete;

  // The toasts that arrived since the last call, oldest first.
  std::vector<ToastTexts> TakeArrived();
  // The requests since the last call whose lParam names no record: the
  // host cannot tell what wParam points to, so it reads nothing.
  std::size_t TakeIgnored();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  const CodePage& codePage_;
  UINT toastMessage_;
  HWND window_;
  std::vector<ToastTexts> arrived_;
  std::size_t ignored_ = 0;
};

}  // namespace kwirlax::host
