// The real DLL under load: concurrent requests from many threads, and many
// load and unload cycles.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "host_api/host_interface.h"
#include "tests/expected_texts.h"

namespace kwirlax::testing {
namespace {

constexpr int kSenders = 8;
constexpr int kRounds = 150;

std::string Id(int sender, int round) {
  return std::to_string(sender) + "-" + std::to_string(round);
}

TEST_F(PluginTest, ConcurrentRequestsEachArriveOnceAndIntact) {
  const auto displayToast = ExportAs(kDisplayToast);
  const auto displayToastW = ExportAs(kDisplayToastW);
  const auto parseCommand = ExportAs(kParseCommand);
  Initialize(3);

  // The host's window, on a thread of its own; the senders are other threads.
  ReceiverThread window;

  // Per-sender titles and links, to check each record against its sender.
  std::vector<std::string> titles, links;
  for (int s = 0; s < kSenders; ++s) {
    titles.push_back("title " + std::to_string(s));
    links.push_back("link " + std::to_string(s));
  }
  std::atomic<int> wrongResults{0};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&, s] {
      char result[64];
      for (int r = 0; r < kRounds; ++r) {
        const std::string id = Id(s, r);
        displayToast(("a" + id).c_str(), titles[s].c_str(), links[s].c_str(), 1);
        const std::string wide = "w" + id;
        displayToastW(std::u16string(wide.begin(), wide.end()).c_str(), titles[s].c_str(),
                      links[s].c_str(), 0);
        if (parseCommand("/xbw", id.c_str(), 0, result) != 1 ||
            std::string(result) != std::string(id.rbegin(), id.rend())) {
          ++wrongResults;
        }
      }
    });
  }
  for (std::thread& sender : senders) sender.join();
  const std::vector<ReceivedToast> received = window.Stop();
  EXPECT_EQ(wrongResults, 0);

  // Every request exactly once, each record as its sender built it.
  std::map<std::string, int> seen;
  const std::string backwardsThanks = expected::kBackwardsThanks;
  for (const ReceivedToast& toast : received) {
    if (toast.lParam == 0) {
      EXPECT_EQ(ReadU32(toast.record, kMessageOffset), toast.wParam + kMessageTextOffset);
      const std::string text(
          reinterpret_cast<const char*>(toast.record.data() + kMessageTextOffset));
      EXPECT_EQ(text, toast.message);
      ++seen[text];
      if (text == backwardsThanks) continue;
      const int s = std::stoi(text.substr(1));
      EXPECT_EQ(ReadU32(toast.record, kTitleOffset), Slot(titles[s].c_str()));
      EXPECT_EQ(ReadU32(toast.record, kLinkOffset), Slot(links[s].c_str()));
      EXPECT_EQ(ReadU32(toast.record, kFlagOffset), 0xFFFFFFFFu);
    } else {
      const std::string text(toast.wideMessage.begin(), toast.wideMessage.end());
      ++seen[text];
      const int s = std::stoi(text.substr(1));
      EXPECT_EQ(ReadU32(toast.record, kTitleOffset), Slot(titles[s].c_str()));
      EXPECT_EQ(ReadU32(toast.record, kFlagOffset), 0u);
    }
  }
  EXPECT_EQ(received.size(), 3u * kSenders * kRounds);
  EXPECT_EQ(seen[backwardsThanks], kSenders * kRounds);
  for (int s = 0; s < kSenders; ++s) {
    for (int r = 0; r < kRounds; ++r) {
      EXPECT_EQ(seen["a" + Id(s, r)], 1) << Id(s, r);
      EXPECT_EQ(seen["w" + Id(s, r)], 1) << Id(s, r);
    }
  }
}

// What the process holds of its own: committed private memory, from a walk
// of its address space (the platform's counters are not filled in
// everywhere), and open handles, found one by one.
struct ProcessHoldings {
  SIZE_T privateBytes = 0;
  DWORD handles = 0;
};

ProcessHoldings Holdings() {
  ProcessHoldings holdings;
  MEMORY_BASIC_INFORMATION region;
  for (const char* address = nullptr;
       VirtualQuery(address, &region, sizeof region) == sizeof region;
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
      holdings.privateBytes += region.RegionSize;
    }
  }
  // Handle values are multiples of 4, each given the lowest that is free;
  // Wine does not count them for GetProcessHandleCount.
  DWORD flags = 0;
  for (std::uintptr_t value = 4, misses = 0; misses < 4096; value += 4) {
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
      ++holdings.handles;
      misses = 0;
    } else {
      ++misses;
    }
  }
  return holdings;
}

// A host loads and unloads its plug-ins often: each cycle must give back all
// that the load took. The first cycles warm up what the process keeps of its
// own (the loader's and the heap's first growth).
TEST(Reload, ThousandCyclesStartFromZeroAndDoNotGrow) {
  constexpr int kCycles = 1000;
  constexpr int kWarmUpCycles = 100;
  ToastReceiver receiver;
  char result[64];
  ProcessHoldings afterWarmUp;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const HMODULE module = LoadLibraryA(kPluginFileName);
    ASSERT_NE(module, nullptr) << "cycle " << cycle;
    const FARPROC parseCommand = GetProcAddress(module, kParseCommand.name);
    const std::size_t before = receiver.toasts().size();
    ASSERT_EQ(CallStdcall(parseCommand, "/xkwx", "hi", 0u, result), 1u);
    ASSERT_EQ(receiver.toasts().size(), before) << "a toast before Initialize, cycle " << cycle;
    ASSERT_EQ(CallStdcall(GetProcAddress(module, kInitialize.name), 3u, 0u, 0u), 1u);
    ASSERT_EQ(CallStdcall(parseCommand, "/xkwx", "hi", 0u, result), 1u);
    ASSERT_EQ(receiver.toasts().size(), before + 1) << "cycle " << cycle;
    CallStdcall(GetProcAddress(module, kUninitialize.name));
    ASSERT_TRUE(FreeLibrary(module));
    ASSERT_EQ(GetModuleHandleA(kPluginFileName), nullptr) << "cycle " << cycle;
    receiver.Clear();
    if (cycle == kWarmUpCycles - 1) afterWarmUp = Holdings();
  }
  const ProcessHoldings atEnd = Holdings();
  ASSERT_GT(afterWarmUp.privateBytes, 0u) << "no memory figure from the platform";
  ASSERT_GT(afterWarmUp.handles, 0u) << "no handle count from the platform";
  EXPECT_LE(atEnd.handles, afterWarmUp.handles)
      << "handles grew from " << afterWarmUp.handles << " to " << atEnd.handles << " over "
      << kCycles - kWarmUpCycles << " cycles";
  EXPECT_LE(atEnd.privateBytes, afterWarmUp.privateBytes)
      << "private memory grew from " << afterWarmUp.privateBytes << " to " << atEnd.privateBytes
      << " bytes over " << kCycles - kWarmUpCycles << " cycles";
}

}  // namespace
}  // namespace kwirlax::testing
