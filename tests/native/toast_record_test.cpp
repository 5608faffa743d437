#include "toast/toast_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/wide_toast_cuts.h"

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
    FillToastRecord(record, message.c_str(), "title", "link", 1, kWindows1252);
    ExpectMessageText(record.MessageText, message, size < 255 ? size : 255);
    EXPECT_EQ(record.Message, record.MessageText);
  }
}

// In a code page of pairs or of UTF-8, the cut at 255 bytes keeps whole
// characters: one that would need byte 255 or later is left out, unread, so
// that the field never ends with half of one. Below the cut, or where the
// message ends, everything is kept.
TEST(FillToastRecord, CutsACodePagesTextBetweenCharacters) {
  const std::uint8_t japaneseLeads[] = {0x81, 0x9F, 0xE0, 0xFC};
  const CodePage japanese = DescribeCodePage(932, japaneseLeads, sizeof japaneseLeads, "");
  const CodePage utf8 = DescribeCodePage(65001, nullptr, 0, "\xC3\xBB");
  const std::string te = "\x83\x65";  // a pair whose second byte is "e"
  const struct {
    const CodePage& page;
    std::string message;
    std::size_t kept;
  } cases[] = {
      {japanese, std::string(253, 'a') + te + "z", 255},  // the pair ends at byte 254
      {japanese, std::string(254, 'a') + te, 254},        // the pair would cross the cut
      {japanese, std::string(254, 'a') + "\x83", 254},    // a lead byte at 254 is left out
      {japanese, std::string(252, 'a') + te + te, 254},
      {japanese, std::string(100, 'a') + te, 102},  // within the field: all of it
      // In UTF-8 a character is a cluster, which a mark at byte 255 would
      // extend: the last one is left out, unless nothing may join it (after
      // an LF or a control) or the character after it, read, does not.
      {utf8, std::string(253, 'a') + "\xC3\xA9", 253},
      {utf8, std::string(254, 'a') + "\xC3\xA9", 253},  // the é, begun, may be a mark
      {utf8, std::string(252, 'a') + "\xE3\x81\x82", 252},
      {utf8, std::string(253, 'a') + "\xE3\x81\x82", 252},
      {utf8, std::string(254, 'a') + "\x80\x80", 254},  // stray continuations are bytes
      {utf8, std::string(254, 'a') + "\n" + "bc", 255},
      {utf8, std::string(253, 'a') + "\r\n" + "bc", 255},
      {utf8, std::string(254, 'a') + "\r\n" + "bc", 254},  // CR LF is one cluster
      {utf8, std::string(250, 'a') + "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 250},         // 👍🏽
      {utf8, std::string(247, 'a') + "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5" + "bc", 247},  // 🇯🇵
      {utf8, std::string(100, 'a') + "\xC3\xA9", 102},
      {kWindows1252, std::string(254, 'a') + "\x83\x65", 255},
  };
  for (const auto& c : cases) {
    ToastRecord record = Garbage<ToastRecord>();
    FillToastRecord(record, c.message.c_str(), nullptr, nullptr, 1, c.page);
    ExpectMessageText(record.MessageText, c.message, c.kept);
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

TEST(FillToastRecordW, KeepsSurrogatePairsWholeAndLoneSurrogatesAsTheyCame) {
  for (const expected::WideToastCut& c : expected::WideToastCuts()) {
    ToastRecordW record = Garbage<ToastRecordW>();
    SCOPED_TRACE(c.what);
    FillToastRecordW(record, c.message.c_str(), nullptr, nullptr, 1);
    ExpectMessageText(record.MessageText, c.message, c.kept);
    EXPECT_EQ(record.Message, c.message.c_str());
    EXPECT_EQ(record.Title, nullptr);
    EXPECT_EQ(record.Link, nullptr);
    EXPECT_EQ(record.Flag, kToastFlagSet);
  }
}

TEST(FillToastRecordW, ReadsNoMoreThan255UnitsOfTheMessage) {
  // Unterminated: reading a 256th unit would leave the vector, which the
  // sanitised builds report. A low surrogate needs nothing after it; a high
  // one at unit 254 is left out rather than paired with an unread 255th.
  const struct {
    char16_t last;
    std::size_t kept;
  } cases[] = {{u'x', 255}, {u'\xDE00', 255}, {u'\xD83D', 254}};
  for (const auto& c : cases) {
    std::vector<char16_t> message(255, u'x');
    message[254] = c.last;
    ToastRecordW record = Garbage<ToastRecordW>();
    FillToastRecordW(record, message.data(), nullptr, nullptr, 0);
    ExpectMessageText(record.MessageText, std::u16string(message.begin(), message.end()), c.kept);
  }
}

TEST(FillToastRecord, ReadsNoMoreThan255BytesOfTheMessage) {
  // An unterminated message: reading a 256th byte would leave the vector.
  const std::vector<char> message(255, 'x');
  ToastRecord record = Garbage<ToastRecord>();
  FillToastRecord(record, message.data(), nullptr, nullptr, 0, kWindows1252);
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
    FillToastRecord(record, "hi", title, link, f.slot, kWindows1252);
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
