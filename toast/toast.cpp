#include "toast/toast.h"

#include <windows.h>

#include "runtime/system_code_page.h"
#include "toast/toast_record.h"

namespace {

struct ToastDelivery {
  UINT message;
  WPARAM record;
  LPARAM kind;
  DWORD process;
};

// Only windows of our own process can read the record through its address,
// and only they are sent it: a window of another program that stops
// answering must never hold up the host.
BOOL CALLBACK SendToOwnWindow(HWND window, LPARAM context) {
  const auto& delivery = *reinterpret_cast<const ToastDelivery*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == delivery.process) {
    // A plain send, with no timeout: the record lives in the caller's frame,
    // so a window of ours must be done with it before the call returns, even
    // if that means waiting for it. A timeout or a posted message would let
    // it read the record after the storage is gone.
    SendMessageA(window, delivery.message, delivery.record, delivery.kind);
  }
  return TRUE;
}

// Sends the request to each top-level window of this process on the calling
// thread's desktop, one after another; the answer is what a broadcast gives.
std::int32_t SendToast(const void* record, std::uintptr_t kind) {
  const ToastDelivery delivery{RegisterWindowMessageA(kwirlax::kToastMessageName),
                               reinterpret_cast<WPARAM>(record), static_cast<LPARAM>(kind),
                               GetCurrentProcessId()};
  EnumWindows(&SendToOwnWindow, reinterpret_cast<LPARAM>(&delivery));
  return 1;
}

}  // namespace

extern "C" {

std::int32_t __stdcall DisplayToast(const char* message, const char* title, const char* link,
                                    std::uint32_t flag) {
  kwirlax::CodePage scratch;
  kwirlax::ToastRecord record;
  kwirlax::FillToastRecord(record, message, title, link, flag, kwirlax::SystemCodePage(scratch));
  return SendToast(&record, kwirlax::kLParamOfToastRecord);
}

std::int32_t __stdcall DisplayToastW(const char16_t* message, const void* title, const void* link,
                                     std::uint32_t flag) {
  kwirlax::ToastRecordW record;
  kwirlax::FillToastRecordW(record, message, title, link, flag);
  return SendToast(&record, kwirlax::kLParamOfToastRecordW);
}
}
