// The toast exports against the real DLL: the records that a real top-level
// window receives through the registered message.
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "host_api/host_interface.h"
#include "tests/wide_toast_cuts.h"

namespace kwirlax::testing {
namespace {

// The receiver is built along with the fixture, so its window exists before a test sends anything.
// SendMessageA returns only once that window has handled the message, so a toast can be checked as
// soon as the export returns, with no waiting.
class ToastTest : public PluginTest {
 protected:
  // Expects a single toast since the last Clear, so a loop that sends several requests has to
  // clear the receiver before each one.
  const ReceivedToast& Only() {
    EXPECT_EQ(receiver_.toasts().size(), 1u);
    return receiver_.toasts().back();
  }
  ToastReceiver receiver_;
};

// The alphabet repeats every 26 letters, so a copy shifted by a few units does not compare equal.
// Unit 254, the last one kept, is 'u' (254 % 26 = 20), and the first one cut is 'v'.
std::string Letters(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Builds the whole text field, zero tail included. With a unitSize of 2, letter i goes to byte 2 *
// i and the byte after it stays 0, which is the little-endian form of an ASCII unit.
std::vector<unsigned char> ExpectedText(const std::string& message, std::size_t unitSize) {
  std::vector<unsigned char> bytes(kToastTextUnits * unitSize, 0);
  for (std::size_t i = 0; i < message.size() && i < 255; ++i) {
    bytes[i * unitSize] = static_cast<unsigned char>(message[i]);
  }
  return bytes;
}

TEST_F(ToastTest, ByteRecordHoldsTheCutCopyAndPointsAtIt) {
  // Empty, short, an exact fit, one byte too many and well past the end. From 255 up the last kept
  // byte is not zero, so FillToastRecord also runs its code page cut, which must drop none of
  // these ASCII letters.
  for (const std::size_t size : {0u, 10u, 255u, 256u, 300u}) {
    receiver_.Clear();
    const std::string message = Letters(size);
    const char title[] = "title";
    const char link[] = "link";
    CallStdcall(Export(kDisplayToast), message.c_str(), title, link, 1u);
    const ReceivedToast& toast = Only();
    ASSERT_EQ(toast.record.size(), kToastRecordSize);
    EXPECT_EQ(toast.lParam, 0);
    // Title and link are compared as addresses, not as texts: the record passes on the caller's
    // own pointers.
    EXPECT_EQ(ReadU32(toast.record, kTitleOffset), Slot(title));
    // wParam is the record's address, so Message has to point at the copy inside that same record.
    EXPECT_EQ(ReadU32(toast.record, kMessageOffset), toast.wParam + kMessageTextOffset);
    EXPECT_EQ(ReadU32(toast.record, kLinkOffset), Slot(link));
    EXPECT_EQ(ReadU32(toast.record, kFlagOffset), 0xFFFFFFFFu);
    // Comparing up to the record's end also covers the bytes after the terminator, where anything
    // but zero fails.
    const std::vector<unsigned char> text(toast.record.begin() + kMessageTextOffset,
                                          toast.record.end());
    EXPECT_EQ(text, ExpectedText(message, 1)) << size;
    EXPECT_EQ(toast.message, message.substr(0, 255));
  }
}

TEST_F(ToastTest, WideRecordKeepsTheCallersPointerAndACutCopy) {
  std::u16string message;
  for (const char c : Letters(300)) message += static_cast<char16_t>(c);
  // A unit beyond ASCII shows that the wide text is copied without conversion.
  message[3] = u'\u00FB';
  CallStdcall(Export(kDisplayToastW), message.c_str(), nullptr, nullptr, 2u);
  const ReceivedToast& toast = Only();
  ASSERT_EQ(toast.record.size(), kToastRecordWSize);
  EXPECT_EQ(toast.lParam, 1);
  EXPECT_EQ(ReadU32(toast.record, kTitleOffset), 0u);
  // Unlike the byte record, Message here is the caller's buffer, which is why the uncut 300 units
  // can still be read through it.
  EXPECT_EQ(ReadU32(toast.record, kMessageOffset), Slot(message.c_str()));
  EXPECT_EQ(ReadU32(toast.record, kLinkOffset), 0u);
  EXPECT_EQ(ReadU32(toast.record, kFlagOffset), 0xFFFFFFFFu);
  EXPECT_EQ(toast.wideMessage, message);   // the whole message, through Message
  constexpr std::size_t kKeptUnits = 255;  // and a zero unit after them
  std::u16string kept(kKeptUnits, u'\0');
  std::memcpy(kept.data(), toast.record.data() + kMessageTextOffset, kKeptUnits * 2);
  EXPECT_EQ(kept, message.substr(0, kKeptUnits));
  EXPECT_EQ(toast.record[kMessageTextOffset + kKeptUnits * 2], 0);
  EXPECT_EQ(toast.record[kMessageTextOffset + kKeptUnits * 2 + 1], 0);
}

// A surrogate pair that does not fit the record's 255 units is left out
// whole; a lone surrogate is copied as it came.
TEST_F(ToastTest, WideRecordKeepsSurrogatePairsWhole) {
  for (const expected::WideToastCut& c : expected::WideToastCuts()) {
    receiver_.Clear();
    CallStdcall(Export(kDisplayToastW), c.message.c_str(), nullptr, nullptr, 1u);
    const ReceivedToast& toast = Only();
    ASSERT_EQ(toast.record.size(), kToastRecordWSize);
    // Starts from zeros and lays only the kept units over them, so a dropped half of a pair must
    // read as zero in the record.
    std::vector<unsigned char> text(kToastRecordWSize - kMessageTextOffset, 0);
    std::memcpy(text.data(), c.message.data(), c.kept * sizeof(char16_t));
    EXPECT_EQ(
        std::vector<unsigned char>(toast.record.begin() + kMessageTextOffset, toast.record.end()),
        text)
        << c.what;
    // The cut touches only the record's copy; Message still leads to the full text.
    EXPECT_EQ(toast.wideMessage, c.message) << c.what;
  }
}

TEST_F(ToastTest, EmptyWideMessageGivesAZeroText) {
  CallStdcall(Export(kDisplayToastW), u"", nullptr, nullptr, 0u);
  const ReceivedToast& toast = Only();
  EXPECT_EQ(
      std::vector<unsigned char>(toast.record.begin() + kMessageTextOffset, toast.record.end()),
      std::vector<unsigned char>(kToastRecordWSize - kMessageTextOffset, 0));
}

TEST_F(ToastTest, FlagIsAllOrNothingFromTheLowByte) {
  // Only the low byte decides: 0x100 & 0xFF is 0 and clears the flag, while 2 sets all 32 bits
  // just as 1 does.
  const struct {
    std::uint32_t slot;
    std::uint32_t flag;
  } cases[] = {{1, 0xFFFFFFFFu}, {2, 0xFFFFFFFFu}, {0xFF, 0xFFFFFFFFu},
               {0, 0},           {0x100, 0},       {0xFF00, 0}};
  for (const auto& c : cases) {
    CallStdcall(Export(kDisplayToast), "m", nullptr, nullptr, c.slot);
    CallStdcall(Export(kDisplayToastW), u"m", nullptr, nullptr, c.slot);
  }
  // Each case adds a byte toast and then a wide one, so case i sits at 2 * i and 2 * i + 1. The
  // assertion stops the test before those indexes could run past the list.
  ASSERT_EQ(receiver_.toasts().size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ReadU32(receiver_.toasts()[2 * i].record, kFlagOffset), cases[i].flag)
        << cases[i].slot;
    EXPECT_EQ(ReadU32(receiver_.toasts()[2 * i + 1].record, kFlagOffset), cases[i].flag)
        << cases[i].slot;
  }
}

TEST_F(ToastTest, BothRequestsUseOneRegisteredMessageAndAnswerOne) {
  // The receiver takes only the number that the name registers, and answers
  // 0x5A5A; a request answers 1 whatever its windows answer.
  EXPECT_EQ(RegisterWindowMessageA("MessengerPlus_DisplayToast"), receiver_.messageNumber());
  EXPECT_EQ(CallStdcall(Export(kDisplayToast), "a", nullptr, nullptr, 1u), 1u);
  EXPECT_EQ(CallStdcall(Export(kDisplayToastW), u"a", nullptr, nullptr, 1u), 1u);
  ASSERT_EQ(receiver_.toasts().size(), 2u);
  // lParam is what tells a receiver which record layout it was sent, as both kinds share one
  // message number.
  EXPECT_EQ(receiver_.toasts()[0].lParam, 0);
  EXPECT_EQ(receiver_.toasts()[1].lParam, 1);
}

}  // namespace
}  // namespace kwirlax::testing
