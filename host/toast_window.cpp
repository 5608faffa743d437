/*
 * Queues the texts of toast requests that reach a window created without being shown. WindowProc
 * converts each record into arrived_ before it returns to the sender, through whose pointer the
 * record is read; TakeArrived and TakeIgnored later hand over what has gathered and start afresh.
 */
#include "host/toast_window.h"

#include <utility>

#include "host_api/host_interface.h"

namespace kwirlax::host {
namespace {
constexpr char kWindowClass[] = "KwirlaxStandInHost";
}

// The message number must be set before the window exists, since CreateWindowExA already calls
// WindowProc, which compares against it.
ToastWindow::ToastWindow(const CodePage& codePage)
    : codePage_(codePage), toastMessage_(RegisterWindowMessageA(kToastMessageName)) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &ToastWindow::WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, kWindowClass, "Stand-in host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200,
                            nullptr, nullptr, windowClass.hInstance, this);
}

// DestroyWindow works only on the thread that created the window.
ToastWindow::~ToastWindow() { DestroyWindow(window_); }

std::vector<ToastTexts> ToastWindow::TakeArrived() { return std::exchange(arrived_, {}); }

std::size_t ToastWindow::TakeIgnored() { return std::exchange(ignored_, 0); }

LRESULT CALLBACK ToastWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE brings the pointer given to CreateWindowExA; a message before it finds null and
  // gets the default handling.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<ToastWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Requests come from code in this process, on any of its threads.
  if (self != nullptr && message == self->toastMessage_) {
    const auto kind = static_cast<std::uintptr_t>(lParam);
    if (kind == kLParamOfToastRecord) {
      self->arrived_.push_back(
          ToastTextsOf(*reinterpret_cast<const ToastRecord*>(wParam), self->codePage_));
    } else if (kind == kLParamOfToastRecordW) {
      self->arrived_.push_back(
          ToastTextsOf(*reinterpret_cast<const ToastRecordW*>(wParam), self->codePage_));
    } else {
      ++self->ignored_;
      return 0;
    }
    // The sender gets 1 for a queued toast, but 0 for an lParam such as 2.
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace kwirlax::host
