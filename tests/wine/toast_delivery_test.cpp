// Where toast requests go: every top-level window of the host's own process,
// on any of its threads, and never a window of another program, which could
// not read the record and might not answer at all.
#include <initializer_list>
#include <string>
#include <vector>

#include "fixtures/other_program.h"
#include "harness.h"
#include "tests/expected_texts.h"

namespace kwirlax::testing {
namespace {

// Turns a request that hangs into a plain failure: after the time given it
// ends the other programs, which lets a send that waits on one of them
// return, and says so.
class Watchdog {
 public:
  explicit Watchdog(std::initializer_list<OtherProgram*> programs, DWORD milliseconds = 20000)
      : programs_(programs),
        milliseconds_(milliseconds),
        done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
        thread_(CreateThread(nullptr, 0, &Watchdog::Run, this, 0, nullptr)) {}
  ~Watchdog() {
    Stop();
    CloseHandle(done_);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // True when it had to end the programs.
  bool Stop() {
    if (thread_ != nullptr) {
      SetEvent(done_);
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
      thread_ = nullptr;
    }
    return fired_;
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto& watchdog = *static_cast<Watchdog*>(self);
    if (WaitForSingleObject(watchdog.done_, watchdog.milliseconds_) == WAIT_TIMEOUT) {
      watchdog.fired_ = true;
      for (OtherProgram* program : watchdog.programs_) program->Kill();
    }
    return 0;
  }

  std::vector<OtherProgram*> programs_;
  DWORD milliseconds_;
  HANDLE done_;
  HANDLE thread_;
  bool fired_ = false;
};

TEST_F(PluginTest, RequestsReachEveryWindowOfOursAndNoOtherProgram) {
  OtherProgram answering = OtherProgram::Answering(5);
  OtherProgram hung = OtherProgram::Hung();
  ASSERT_TRUE(answering.ready());
  ASSERT_TRUE(hung.ready());
  ToastReceiver callersWindow;
  ReceiverThread otherWindow;
  Initialize(3);

  const char title[] = "title";
  const char link[] = "link";
  char result[64] = {};
  Watchdog watchdog({&answering, &hung});
  EXPECT_EQ(ParseCommand("/xleet", "hi", result), 1u);
  EXPECT_EQ(CallStdcall(Export(kDisplayToast), "eight", title, link, 1u), 1u);
  EXPECT_EQ(CallStdcall(Export(kDisplayToastW), u"wide", title, link, 0u), 1u);
  ASSERT_FALSE(watchdog.Stop()) << "a request waited on the program that does not answer";
  EXPECT_EQ(std::string(result), "h!");

  const std::vector<ReceivedToast>& first = callersWindow.toasts();
  const std::vector<ReceivedToast> second = otherWindow.Stop();
  EXPECT_EQ(answering.Finish(), 0) << "another program's windows were sent requests";
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 3u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    // One record, read by both windows while the call was still running.
    EXPECT_EQ(second[i].wParam, first[i].wParam) << i;
    EXPECT_EQ(second[i].lParam, first[i].lParam) << i;
    EXPECT_EQ(second[i].record, first[i].record) << i;
  }
  EXPECT_EQ(first[0].lParam, 0);
  EXPECT_EQ(first[0].message, expected::kLeetThanks);
  EXPECT_EQ(reinterpret_cast<const char*>(ReadU32(first[0].record, kTitleOffset)),
            std::string(expected::kToastTitle));
  EXPECT_EQ(first[1].lParam, 0);
  EXPECT_EQ(first[1].message, "eight");
  EXPECT_EQ(ReadU32(first[1].record, kTitleOffset), Slot(title));
  EXPECT_EQ(ReadU32(first[1].record, kMessageOffset), first[1].wParam + kMessageTextOffset);
  EXPECT_EQ(ReadU32(first[1].record, kLinkOffset), Slot(link));
  EXPECT_EQ(ReadU32(first[1].record, kFlagOffset), 0xFFFFFFFFu);
  EXPECT_EQ(first[2].lParam, 1);
  EXPECT_EQ(first[2].wideMessage, u"wide");
  EXPECT_EQ(ReadU32(first[2].record, kFlagOffset), 0u);
}

TEST_F(PluginTest, WithNoWindowOfOursARequestStillAnswersOne) {
  OtherProgram answering = OtherProgram::Answering(3);
  ASSERT_TRUE(answering.ready());
  EXPECT_EQ(CallStdcall(Export(kDisplayToast), "m", nullptr, nullptr, 1u), 1u);
  EXPECT_EQ(CallStdcall(Export(kDisplayToastW), u"m", nullptr, nullptr, 1u), 1u);
  EXPECT_EQ(answering.Finish(), 0);
}

}  // namespace
}  // namespace kwirlax::testing
