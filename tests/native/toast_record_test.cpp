#include "toast/toast_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kwirlax {
namespace {

template <typename Unit>
std::basic_string<Unit> Units(std::size_t count) {
  std::basic_string<Unit> text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<Unit>('A' + i % 26);
  return text;
}

// Filling starts from garbage, as a record in a fresh stack frame would.
template <typename Record>
Record Garbage() {
  Record record;
  std::memset(static_cast<void*>(&record), 0xCD, sizeof record);
  return record;
}

template <typename Unit>
void ExpectMessageText(const Unit (&field)[kToastTextUnits], const std::basic_string<Unit>& text,
                       std::size_t kept) {
  for (std::size_t i = 0; i < kToastTextUnits; ++i) {
    const Unit expected = i < kept ? text[i] : Unit{0};
    ASSERT_EQ(field[i], expected) << "unit " << i << " of a " << text.size() << "-unit message";
  }
}

TEST(FillToastRecord, KeepsAtMost255BytesAndZeroesTheRest) {
  for (const std::size_t size : {0u, 10u, 254u, 255u, 256u, 300u}) {
    const std::string message = Units<char>(size);
    ToastRecord record = Garbage<ToastRecord>();
    FillToastRecord(record, message.c_str(), "title", "link", 1);
    ExpectMessageText(record.MessageText, message, size < 255 ? size : 255);
    EXPECT_EQ(record.Message, record.MessageText);
  }
}

TEST(FillToastRecordW, KeepsAtMost255UnitsButPointsAtTheWholeMessage) {
  for (const std::size_t size : {0u, 10u, 255u, 256u, 300u}) {
    const std::u16string message = Units<char16_t>(size);
    ToastRecordW record = Garbage<ToastRecordW>();
    FillToastRecordW(record, message.c_str(), nullptr, nullptr, 1);
    ExpectMessageText(record.MessageText, message, size < 255 ? size : 255);
    EXPECT_EQ(record.Message, message.c_str());
  }
}

TEST(FillToastRecord, ReadsNoMoreThan255BytesOfTheMessage) {
  // An unterminated message: reading a 256th byte would leave the vector.
  const std::vector<char> message(255, 'x');
  ToastRecord record = Garbage<ToastRecord>();
  FillToastRecord(record, message.data(), nullptr, nullptr, 0);
  EXPECT_EQ(std::strlen(record.MessageText), 255u);
}

TEST(FillToastRecord, StoresTitleAndLinkAsAddressesAndTheFlagFromItsLowByte) {
  const char title[] = "title";
  const char link[] = "link";
  const struct {
    std::uint32_t slot;
    std::uint32_t flag;
  } flags[] = {
      {1, kToastFlagSet}, {2, kToastFlagSet}, {0xFF, kToastFlagSet}, {0x1FF, kToastFlagSet}, {0, 0},
      {0x100, 0},         {0xFF00, 0},        {0xFFFFFF00u, 0}};
  for (const auto& f : flags) {
    ToastRecord record = Garbage<ToastRecord>();
    FillToastRecord(record, "hi", title, link, f.slot);
    EXPECT_EQ(record.Title, title);
    EXPECT_EQ(record.Link, link);
    EXPECT_EQ(record.Flag, f.flag) << f.slot;
    EXPECT_EQ(record.Reserved, 0u);

    ToastRecordW wide = Garbage<ToastRecordW>();
    FillToastRecordW(wide, u"hi", nullptr, link, f.slot);
    EXPECT_EQ(wide.Title, nullptr);
    EXPECT_EQ(wide.Link, link);
    EXPECT_EQ(wide.Flag, f.flag) << f.slot;
    EXPECT_EQ(wide.Reserved, 0u);
  }
}

}  // namespace
}  // namespace kwirlax
