#include "toast/toast_record.h"

#include "transform/characters.h"

namespace kwirlax {
namespace {

// Copies up to 255 units, stopping after the terminator, and zeroes the rest
// of the field, so the field always reads as a terminated text.
template <typename Unit>
void CopyMessageText(Unit (&field)[kToastTextUnits], const Unit* message) {
  std::size_t i = 0;
  for (; i + 1 < kToastTextUnits && message[i] != 0; ++i) field[i] = message[i];
  for (; i < kToastTextUnits; ++i) field[i] = 0;
}

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

constexpr std::uint32_t FlagFromSlot(std::uint32_t slot) {
  return (slot & 0xFFu) != 0 ? kToastFlagSet : 0;
}

}  // namespace

void FillToastRecord(ToastRecord& record, const char* message, const char* title, const char* link,
                     std::uint32_t flagSlot, const CodePage& page) {
  CopyMessageText(record.MessageText, message);
  constexpr std::size_t kKept = kToastTextUnits - 1;
  if (record.MessageText[kKept - 1] != '\0') {
    // The message may go on past the field: a character that would need
    // more of it is left out, unread, so that the field holds whole ones.
    const std::size_t whole = Cut(page, record.MessageText, kKept, kKept, true);
    for (std::size_t i = whole; i < kKept; ++i) record.MessageText[i] = '\0';
  }
  record.Title = title;
  record.Message = record.MessageText;
  record.Link = link;
  record.Flag = FlagFromSlot(flagSlot);
  record.Reserved = 0;
}

void FillToastRecordW(ToastRecordW& record, const char16_t* message, const void* title,
                      const void* link, std::uint32_t flagSlot) {
  CopyMessageText(record.MessageText, message);
  constexpr std::size_t kLast = kToastTextUnits - 2;  // the last unit kept
  // No more than 255 units of the message are read, as in the 8-bit record:
  // a high surrogate at unit 254 may open a pair whose low half is unit 255,
  // unread, so it is left out, pair or not. Every other lone surrogate stays
  // as it came.
  if (IsHighSurrogate(record.MessageText[kLast])) record.MessageText[kLast] = 0;
  record.Title = title;
  record.Message = message;
  record.Link = link;
  record.Flag = FlagFromSlot(flagSlot);
  record.Reserved = 0;
}

}  // namespace kwirlax
