// The records behind a toast request. The host's window reads one of them
// through wParam while it handles the registered message; lParam says which.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kwirlax {

inline constexpr char kToastMessageName[] = "MessengerPlus_DisplayToast";
inline constexpr std::uintptr_t kToastRecordParam = 0;   // lParam with a ToastRecord
inline constexpr std::uintptr_t kToastRecordWParam = 1;  // lParam with a ToastRecordW

// Units of MessageText; the last one is always zero, so at most 255 are kept.
inline constexpr std::size_t kToastTextUnits = 256;
inline constexpr std::uint32_t kToastFlagSet = 0xFFFFFFFFu;

struct ToastRecord {
  const char* Title;
  const char* Message;  // always this record's own MessageText
  const char* Link;
  std::uint32_t Flag;      // 0 or kToastFlagSet
  std::uint32_t Reserved;  // no content defined; the plug-in clears it
  char MessageText[kToastTextUnits];
};

struct ToastRecordW {
  const void* Title;        // stored only; its encoding is the host's business
  const char16_t* Message;  // the caller's own, uncut message
  const void* Link;
  std::uint32_t Flag;
  std::uint32_t Reserved;
  char16_t MessageText[kToastTextUnits];
};

// The host reads these records byte for byte on 32-bit Windows.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(ToastRecord) == 276);
static_assert(offsetof(ToastRecord, Title) == 0);
static_assert(offsetof(ToastRecord, Message) == 4);
static_assert(offsetof(ToastRecord, Link) == 8);
static_assert(offsetof(ToastRecord, Flag) == 12);
static_assert(offsetof(ToastRecord, Reserved) == 16);
static_assert(offsetof(ToastRecord, MessageText) == 20);
static_assert(sizeof(ToastRecordW) == 532);
static_assert(offsetof(ToastRecordW, Title) == 0);
static_assert(offsetof(ToastRecordW, Message) == 4);
static_assert(offsetof(ToastRecordW, Link) == 8);
static_assert(offsetof(ToastRecordW, Flag) == 12);
static_assert(offsetof(ToastRecordW, Reserved) == 16);
static_assert(offsetof(ToastRecordW, MessageText) == 20);
#endif

// Fill a record as the request of one call. Only the low 8 bits of flagSlot
// count, since the flag is a one-byte truth value in a 32-bit slot. No more
// than 255 units of the message are read.
void FillToastRecord(ToastRecord& record, const char* message, const char* title, const char* link,
                     std::uint32_t flagSlot);
void FillToastRecordW(ToastRecordW& record, const char16_t* message, const void* title,
                      const void* link, std::uint32_t flagSlot);

}  // namespace kwirlax
