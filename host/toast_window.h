// The host's own top-level window, which receives the plug-in's toast
// requests while the plug-in's send is in progress.
#pragma once

#include <windows.h>

#include <vector>

#include "host/host_core.h"

namespace kwirlax::host {

class ToastWindow {
 public:
  ToastWindow();
  ~ToastWindow();
  ToastWindow(const ToastWindow&) = delete;
  ToastWindow& operator=(const ToastWindow&) = delete;

  // The toasts that arrived since the last call, oldest first.
  std::vector<ToastTexts> TakeArrived();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  UINT toastMessage_;
  HWND window_;
  std::vector<ToastTexts> arrived_;
};

}  // namespace kwirlax::host
