// Timings of the real DLL under Wine, each against what the same work costs
// without the plug-in's own share, measured in the same run:
// - ParseCommand with a toast against registering the message and
//   broadcasting an equal record, alone on the desktop and beside another
//   program with many windows, and what finding our own windows costs;
// - ParseCommand without a toast against copying the same bytes.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/sample_text.h"
#include "plugin/command.h"
#include "plugin/host_interface.h"
#include "tests/wine/other_program.h"
#include "toast/toast_record.h"

namespace {

using kwirlax::bench::SampleText;

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / frequency;
}

// The median over batches of the time per call, in nanoseconds.
template <typename Work>
double NanosPerCall(Work work, int callsPerBatch, int batches = 15) {
  std::vector<double> perCall;
  for (int b = 0; b < batches; ++b) {
    const double start = Now();
    for (int i = 0; i < callsPerBatch; ++i) work();
    perCall.push_back((Now() - start) * 1e9 / callsPerBatch);
  }
  std::sort(perCall.begin(), perCall.end());
  return perCall[perCall.size() / 2];
}

LRESULT CALLBACK Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static const UINT toast = RegisterWindowMessageA(kwirlax::kToastMessageName);
  if (message == toast) {
    volatile char first = reinterpret_cast<const kwirlax::ToastRecord*>(wParam)->MessageText[0];
    (void)first;
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

volatile std::size_t sink = 0;

BOOL CALLBACK Skip(HWND window, LPARAM) {
  sink = sink + reinterpret_cast<std::uintptr_t>(window);
  return TRUE;
}

BOOL CALLBACK AskProcess(HWND window, LPARAM) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  sink = sink + process;
  return TRUE;
}

template <typename Fn>
Fn Resolve(HMODULE module, kwirlax::Export<Fn> entry) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, entry.name)));
}

}  // namespace

int main() {
  const HMODULE module = LoadLibraryA(kwirlax::kPluginFileName);
  if (module == nullptr) {
    std::printf("cannot load the plug-in\n");
    return 1;
  }
  const auto parseCommand = Resolve(module, kwirlax::kParseCommand);
  const auto initialize = Resolve(module, kwirlax::kInitialize);
  if (parseCommand == nullptr || initialize == nullptr) {
    std::printf("the plug-in lacks an export\n");
    return 1;
  }

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &Receive;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KwirlaxBenchReceiver";
  RegisterClassA(&windowClass);
  const HWND window =
      CreateWindowExA(0, windowClass.lpszClassName, "receiver", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                      nullptr, nullptr, windowClass.hInstance, nullptr);
  std::vector<char> result(8192);

  std::printf("In the DLL under Wine (medians over batches):\n");
  {
    initialize(3, 0, 0);
    const std::string text = SampleText(100);
    const char* const thanks = kwirlax::ThankYouMessage(kwirlax::Effect::Leet);
    const auto withToast = [&] { parseCommand("/xleet", text.c_str(), 0, result.data()); };
    const auto broadcast = [&] {
      kwirlax::ToastRecord record{};
      std::memcpy(record.MessageText, thanks, std::strlen(thanks) + 1);
      record.Message = record.MessageText;
      const UINT number = RegisterWindowMessageA(kwirlax::kToastMessageName);
      sink = sink + static_cast<std::size_t>(
                        SendMessageA(HWND_BROADCAST, number, reinterpret_cast<WPARAM>(&record), 0));
    };
    // What finding our own windows costs: the walk over the desktop's
    // top-level windows, and asking each window's process; and the other way
    // to find them, listing this process's threads and the windows of each.
    const auto walk = [] { EnumWindows(&Skip, 0); };
    const auto walkAndAsk = [] { EnumWindows(&AskProcess, 0); };
    const auto byThreads = [] {
      const DWORD self = GetCurrentProcessId();
      const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
      THREADENTRY32 thread{};
      thread.dwSize = sizeof thread;
      for (BOOL more = Thread32First(snapshot, &thread); more;
           more = Thread32Next(snapshot, &thread)) {
        if (thread.th32OwnerProcessID == self) EnumThreadWindows(thread.th32ThreadID, &Skip, 0);
      }
      CloseHandle(snapshot);
    };
    const auto median = [](std::vector<double> values) {
      std::sort(values.begin(), values.end());
      return values[values.size() / 2];
    };
    // Interleaved batches, so that both see the same machine; the median of
    // the per-round ratios resists the platform's own jitter.
    const auto compare = [&](const char* setting, double target, bool atMost) {
      std::vector<double> ratios, plugin, floor;
      for (int round = 0; round < 31; ++round) {
        plugin.push_back(NanosPerCall(withToast, 50, 1));
        floor.push_back(NanosPerCall(broadcast, 50, 1));
        ratios.push_back(plugin.back() / floor.back());
      }
      const double ratio = median(ratios);
      std::printf(
          "  %s: /xleet, 100 bytes, with toast %9.0f ns; register + broadcast %9.0f ns;"
          " ratio %.3f (target %s %.2f: %s)\n",
          setting, median(plugin), median(floor), ratio, atMost ? "at most" : "within", target,
          ratio <= target ? "met" : "missed");
      std::printf(
          "    of which: walking the desktop's windows %7.0f ns, walking and asking each"
          " window's process %7.0f ns; listing our threads' windows instead %7.0f ns\n",
          NanosPerCall(walk, 50), NanosPerCall(walkAndAsk, 50), NanosPerCall(byThreads, 50));
    };
    compare("alone on the desktop", 1.10, false);
    kwirlax::testing::OtherProgram other = kwirlax::testing::OtherProgram::Answering(50);
    if (!other.ready()) {
      std::printf("cannot start the other program\n");
      return 1;
    }
    compare("beside a program of 50 windows", 0.5, true);
    other.Finish();
  }
  {
    initialize(0, 0, 0);
    const std::string text = SampleText(4096);
    const auto copy = [&] {
      std::string bytes(text);
      sink = sink + static_cast<unsigned char>(bytes[4095]);
    };
    const double floor = NanosPerCall(copy, 20000);
    // The text arrives NUL-terminated, so finding its end is part of any
    // command's work; the platform's strlen does that here.
    const double length = NanosPerCall([&] { sink = sink + std::strlen(text.c_str()); }, 20000);
    std::printf("  copying 4096 bytes into a new string: %.0f ns; strlen of them: %.0f ns\n", floor,
                length);
    const struct {
      const char* word;
      double target;
    } words[] = {{"/xmixed", 3}, {"/xkwx", 3},       {"/xkwirlax", 3},
                 {"/xleet", 6},  {"/xbackwards", 2}, {"/xbw", 2}};
    for (const auto& w : words) {
      const double ns =
          NanosPerCall([&] { parseCommand(w.word, text.c_str(), 0, result.data()); }, 2000);
      std::printf(
          "  %-12s 4096 bytes, no toast: %8.0f ns, %6.2fx the copy (target %.0fx: %s), "
          "%5.2fx strlen + copy\n",
          w.word, ns, ns / floor, w.target, ns / floor <= w.target ? "met" : "missed",
          ns / (floor + length));
    }
  }
  DestroyWindow(window);
  FreeLibrary(module);
  return static_cast<int>(sink & 0);
}
