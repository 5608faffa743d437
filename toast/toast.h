// The exported toast requests, callable by any code in the host's process.
#pragma once

#include <cstdint>
#include <type_traits>

#include "host_api/host_interface.h"

extern "C" {

// Sends a ToastRecord (lParam 0), holding at most 255 bytes of message, to
// each top-level window of the calling process; returns 1 once all have
// handled it.
std::int32_t __stdcall DisplayToast(const char* message, const char* title, const char* link,
                                    std::uint32_t flag);

// The same with a ToastRecordW (lParam 1); Message keeps the caller's pointer.
std::int32_t __stdcall DisplayToastW(const char16_t* message, const void* title, const void* link,
                                     std::uint32_t flag);
}

static_assert(std::is_same_v<decltype(&DisplayToast), kwirlax::DisplayToastFn>);
static_assert(std::is_same_v<decltype(&DisplayToastW), kwirlax::DisplayToastWFn>);
