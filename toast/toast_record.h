// Filling the records behind a toast request (host_api/host_interface.h).
#pragma once

#include <cstdint>

#include "host_api/host_interface.h"
#include "transform/code_page.h"

namespace kwirlax {

// Fill a record as the request of one call. Only the low 8 bits of flagSlot
// count, since the flag is a one-byte truth value in a 32-bit slot. A cut
// keeps characters whole: those of the code page given for an 8-bit message,
// surrogate pairs in a wide one, where a lone surrogate is copied as it
// came. No more than 255 units of the message are read, so a high surrogate
// at unit 254, whose pair cannot be told without unit 255, is left out.
void FillToastRecord(ToastRecord& record, const char* message, const char* title, const char* link,
                     std::uint32_t flagSlot, const CodePage& page);
void FillToastRecordW(ToastRecordW& record, const char16_t* message, const void* title,
                      const void* link, std::uint32_t flagSlot);

}  // namespace kwirlax
