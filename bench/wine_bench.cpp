// Timings of the real DLL under Wine, each against what the same work costs
// without the plug-in's own share, measured in the same run:
// - ParseCommand with a toast against registering the message and
//   broadcasting an equal record, alone on the desktop and beside another
//   program with many windows, and what finding our own windows costs;
// - ParseCommand without a toast against strlen of the text plus a copy of
//   the bytes it writes (4 KiB), and against strlen alone (1 MiB);
// - in a double-byte code page, the same on its script and on ASCII with a
//   character of it in every 40 bytes.
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/marks_text.h"
#include "bench/sample_text.h"
#include "fixtures/other_program.h"
#include "host_api/host_interface.h"
#include "plugin/command.h"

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The two measured in interleaved rounds, so that both see the same machine;
// the median of the per-round ratios resists the platform's own jitter.
struct Comparison {
  double measured;  // median ns per call
  double floor;     // median ns per call
  double ratio;     // median of the per-round ratios
};

template <typename Measured, typename Floor>
Comparison CompareInRounds(Measured measured, Floor floor, int rounds, int callsPerBatch) {
  std::vector<double> ratios, measuredTimes, floorTimes;
  for (int round = 0; round < rounds; ++round) {
    measuredTimes.push_back(NanosPerCall(measured, callsPerBatch, 1));
    floorTimes.push_back(NanosPerCall(floor, callsPerBatch, 1));
    ratios.push_back(measuredTimes.back() / floorTimes.back());
  }
  return {Median(measuredTimes), Median(floorTimes), Median(ratios)};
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

// A command on a text against the floor that any command on it pays: the
// text's strlen and a copy of as many of its bytes as the command writes
// (written, found by one call first).
template <typename ParseCommand>
Comparison AgainstStrlenAndCopy(ParseCommand parseCommand, const char* word,
                                const std::string& text, std::vector<char>& result,
                                std::vector<char>& copy, std::size_t& written) {
  parseCommand(word, text.c_str(), 0, result.data());
  written = std::strlen(result.data());
  const std::size_t kept = written;
  const auto floor = [&] {
    const std::size_t length = std::strlen(text.c_str());
    std::memcpy(copy.data(), text.c_str(), kept < length ? kept : length);
    copy[kept] = '\0';
    sink = sink + static_cast<unsigned char>(copy[kept / 2]);
  };
  const auto command = [&] { parseCommand(word, text.c_str(), 0, result.data()); };
  return CompareInRounds(command, floor, 31, 200);
}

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

int main(int argc, char** argv) {
  // "page": only the three words on 4 KiB, on ASCII and on the texts of the
  // code page that the locale gives.
  const bool pageOnly = argc > 1 && std::strcmp(argv[1], "page") == 0;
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

  if (pageOnly) {
    initialize(0, 0, 0);
    const unsigned page = GetACP();
    std::printf(
        "In the DLL under Wine in code page %u, 4096 bytes, no toast, against strlen +"
        " a copy of the bytes written (medians of per-round ratios):\n",
        page);
    std::vector<char> copy(8192);
    bool marksPage = false;
    for (const unsigned marks : kwirlax::bench::kMarksPages) marksPage |= marks == page;
    const bool pairsPage = page == 932 || page == 936 || page == 949 || page == 950;
    // The texts of the code page's own: a double-byte code page's script
    // (950 takes 936's, whose bytes are pairs there too) and ASCII with one
    // character of it every 40 bytes; a code page of marks' script and the
    // same sparse; chat with emoji, Hindi, accented Latin and ASCII sprinkled
    // with it in UTF-8.
    const unsigned scriptPage = page == 950 ? 936 : page;
    struct Kind {
      const char* name;
      std::string text;
    };
    std::vector<Kind> kinds = {{"ascii", SampleText(4096)}};
    if (pairsPage) {
      kinds.push_back({"script", kwirlax::bench::ScriptText(4096, scriptPage)});
      kinds.push_back({"sprinkled", kwirlax::bench::SprinkledText(4096, scriptPage)});
    } else if (marksPage) {
      kinds.push_back({"script", kwirlax::bench::MarksText(page, 4096, false)});
      kinds.push_back({"sparse", kwirlax::bench::MarksText(page, 4096, true)});
    } else if (page == 65001) {
      kinds.push_back({"emoji", kwirlax::bench::Utf8Text(4096, false)});
      kinds.push_back({"hindi", kwirlax::bench::Utf8Text(4096, true)});
      kinds.push_back({"latin", kwirlax::bench::LatinText(4096)});
      kinds.push_back({"sprinkled", kwirlax::bench::SprinkledText(4096, 65001)});
    }
    for (const Kind& kind : kinds) {
      for (const char* word : {"/xmixed", "/xleet", "/xbackwards"}) {
        std::size_t written = 0;
        const Comparison c =
            AgainstStrlenAndCopy(parseCommand, word, kind.text, result, copy, written);
        std::printf("  %-9s %-12s %7.0f ns; floor %7.0f ns; ratio %.2f\n", kind.name, word,
                    c.measured, c.floor, c.ratio);
      }
    }
    FreeLibrary(module);
    return static_cast<int>(sink & 0);
  }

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
    const auto compare = [&](const char* setting, double target, bool atMost) {
      const Comparison c = CompareInRounds(withToast, broadcast, 31, 50);
      std::printf(
          "  %s: /xleet, 100 bytes, with toast %9.0f ns; register + broadcast %9.0f ns;"
          " ratio %.3f (target %s %.2f: %s)\n",
          setting, c.measured, c.floor, c.ratio, atMost ? "at most" : "within", target,
          c.ratio <= target ? "met" : "missed");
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
    // Without a toast: each word against what any command must do, measured
    // in interleaved rounds, the median of the per-round ratios kept.
    initialize(0, 0, 0);
    const struct {
      const char* word;
      double target;  // at most this many times strlen + copy, on 4 KiB
    } words[] = {{"/xbackwards", 1.15}, {"/xbw", 1.15},      {"/xmixed", 1.25},
                 {"/xkwx", 1.25},       {"/xkwirlax", 1.25}, {"/xleet", 2.5}};
    // The text arrives NUL-terminated, so finding its end is part of any
    // command's work; the platform's strlen does that here, and memcpy
    // copies as many bytes as the command writes into the host's buffer.
    const std::string text = SampleText(4096);
    std::vector<char> copy(8192);
    std::printf("  4096 bytes, no toast, against strlen + a copy of the bytes written:\n");
    for (const auto& w : words) {
      std::size_t written = 0;
      const Comparison c = AgainstStrlenAndCopy(parseCommand, w.word, text, result, copy, written);
      std::printf("  %-12s %7.0f ns; floor %7.0f ns (%zu bytes); ratio %.2f (target %.2f: %s)\n",
                  w.word, c.measured, c.floor, written, c.ratio, w.target,
                  c.ratio <= w.target ? "met" : "missed");
    }
    const std::string huge = SampleText(1 << 20);
    std::printf("  1 MiB, no toast, against strlen of the text:\n");
    for (const auto& w : words) {
      const auto length = [&] { sink = sink + std::strlen(huge.c_str()); };
      const auto command = [&] { parseCommand(w.word, huge.c_str(), 0, result.data()); };
      const Comparison c = CompareInRounds(command, length, 15, 5);
      std::printf("  %-12s %9.0f ns; strlen %9.0f ns; ratio %.2f (target 1.50: %s)\n", w.word,
                  c.measured, c.floor, c.ratio, c.ratio <= 1.5 ? "met" : "missed");
    }
  }
  {
    // In a double-byte code page (the locale's: ja_JP gives 932, zh_CN 936,
    // ko_KR 949), its script and ASCII with one character of it in every 40
    // bytes, each word against the same floor as above, and against the
    // same word on the ASCII text of 4 KiB in this run; then a text 100
    // times the host's buffer against one that just fills it.
    const unsigned page = GetACP();
    if (page == 932 || page == 936 || page == 949) {
      const char* const words[] = {"/xbackwards", "/xmixed", "/xleet"};
      std::vector<char> copy(8192);
      const auto versus = [&](const char* word, const std::string& text, int rounds, int calls,
                              const std::string& other) {
        const auto command = [&] { parseCommand(word, text.c_str(), 0, result.data()); };
        const auto against = [&] { parseCommand(word, other.c_str(), 0, result.data()); };
        return CompareInRounds(command, against, rounds, calls);
      };
      std::printf("  code page %u, 4096 bytes, no toast:\n", page);
      for (const char* kind : {"script", "sprinkled"}) {
        const std::string text = std::string(kind) == "script"
                                     ? kwirlax::bench::ScriptText(4096, page)
                                     : kwirlax::bench::SprinkledText(4096, page);
        for (const char* word : words) {
          std::size_t written = 0;
          const Comparison c =
              AgainstStrlenAndCopy(parseCommand, word, text, result, copy, written);
          const Comparison ascii = versus(word, text, 31, 200, SampleText(4096));
          std::printf(
              "  %-9s %-12s %7.0f ns; floor %7.0f ns; ratio %.2f; against ASCII in %u %.2f\n", kind,
              word, c.measured, c.floor, c.ratio, page, ascii.ratio);
        }
      }
      std::printf("  code page %u, a text 100 times the buffer against one that fills it:\n", page);
      for (const char* kind : {"script", "sprinkled"}) {
        const bool script = std::string(kind) == "script";
        const std::string huge = script ? kwirlax::bench::ScriptText(409600, page)
                                        : kwirlax::bench::SprinkledText(409600, page);
        const std::string fills = script ? kwirlax::bench::ScriptText(4095, page)
                                         : kwirlax::bench::SprinkledText(4095, page);
        for (const char* word : {"/xmixed", "/xleet"}) {
          const Comparison c = versus(word, huge, 31, 200, fills);
          std::printf("  %-9s %-12s %7.0f ns; fills %7.0f ns; ratio %.2f (bound 1.20: %s)\n", kind,
                      word, c.measured, c.floor, c.ratio, c.ratio <= 1.2 ? "met" : "missed");
        }
      }
    }
  }
  DestroyWindow(window);
  FreeLibrary(module);
  return static_cast<int>(sink & 0);
}
