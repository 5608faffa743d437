// Filling the records behind a toast request (host_api/host_interface.h).
#pragma once

#include <cstdint>

#include "host_api/host_interface.h"
#include "transform/code_page.h"

namespace kwirlax {

// Fill a record as the request of one call. Only the low 8 bits of flagSlot
// count, since the flag is a one-byte truth value in a 32-bit slot. No more
// than 255 units of the message are read. An 8-bit message is in the code
// page given, and a cut keeps its characters whole.
void FillToastRecord(ToastRecord& record, const char* message, const char* title, const char* link,
                     std::uint32_t flagSlot, const CodePage& page = kWindows1252);
void FillToastRecordW(ToastRecordW& record, const char16_t* message, const void* title,
                      const void* link, std::uint32_t flagSlot);

}  // namespace kwirlax
