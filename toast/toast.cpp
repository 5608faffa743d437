#include "toast/toast.h"

#include <windows.h>

#include "toast/toast_record.h"

namespace {

// The record lives in the caller's frame: the send returns only once every
// window, the host's included, has handled it.
std::int32_t BroadcastToast(const void* record, std::uintptr_t kind) {
  const UINT message = RegisterWindowMessageA(kwirlax::kToastMessageName);
  return static_cast<std::int32_t>(SendMessageA(
      HWND_BROADCAST, message, reinterpret_cast<WPARAM>(record), static_cast<LPARAM>(kind)));
}

}  // namespace

extern "C" {

std::int32_t __stdcall DisplayToast(const char* message, const char* title, const char* link,
                                    std::uint32_t flag) {
  kwirlax::ToastRecord record;
  kwirlax::FillToastRecord(record, message, title, link, flag);
  return BroadcastToast(&record, kwirlax::kToastRecordParam);
}

std::int32_t __stdcall DisplayToastW(const char16_t* message, const void* title, const void* link,
                                     std::uint32_t flag) {
  kwirlax::ToastRecordW record;
  kwirlax::FillToastRecordW(record, message, title, link, flag);
  return BroadcastToast(&record, kwirlax::kToastRecordWParam);
}
}
