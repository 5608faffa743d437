#include "screen.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>

#include "image.h"

namespace kwirlax::testing {
namespace {

std::vector<std::string>& Declared() {
  static std::vector<std::string> names;
  return names;
}

// What the running test has shown, or started, on the desktop.
std::mutex seenMutex;
std::vector<std::string> seen;
std::atomic<bool> watching{false};

void Note(std::string what) {
  const std::lock_guard<std::mutex> lock(seenMutex);
  if (std::find(seen.begin(), seen.end(), what) == seen.end()) seen.push_back(std::move(what));
}

// Runs before each window procedure of a watched thread. Every way of showing
// a window (ShowWindow, SetWindowPos, a window made visible, a dialog box)
// asks the window first with WM_WINDOWPOSCHANGING and SWP_SHOWWINDOW.
LRESULT CALLBACK SeeShows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call.message == WM_WINDOWPOSCHANGING &&
        (reinterpret_cast<const WINDOWPOS*>(call.lParam)->flags & SWP_SHOWWINDOW) != 0 &&
        GetAncestor(call.hwnd, GA_PARENT) == GetDesktopWindow()) {
      char windowClass[64] = {};
      char title[64] = {};
      GetClassNameA(call.hwnd, windowClass, sizeof windowClass);
      GetWindowTextA(call.hwnd, title, sizeof title);
      Note(std::string("showed a window of class ") + windowClass + " titled \"" + title + "\"");
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void WatchThisThread() {
  SetWindowsHookExA(WH_CALLWNDPROC, &SeeShows, nullptr, GetCurrentThreadId());
}

// Every thread that starts in this process, the DLL's and the tests' alike,
// is watched from its first instruction: the loader runs this first.
void NTAPI OnThread(void*, DWORD reason, void*) {
  if (reason == DLL_THREAD_ATTACH && watching) WatchThisThread();
}

// Programs that a test may start beside it which show no window: their
// windows stay hidden. Any other program counts as showing windows (the
// stand-in host shows pop-ups and the help box).
constexpr const char* kWindowlessPrograms[] = {"kwirlax-other-program.exe",
                                               "kwirlax-stack-overrun.exe"};

void NoteStart(std::string application, std::string commandLine) {
  if (application.empty()) {
    const bool quoted = !commandLine.empty() && commandLine[0] == '"';
    const std::size_t end = commandLine.find(quoted ? '"' : ' ', quoted ? 1 : 0);
    application = commandLine.substr(quoted ? 1 : 0, end == std::string::npos ? end : end - quoted);
  }
  std::string file = application.substr(application.find_last_of("\\/") + 1);
  std::transform(file.begin(), file.end(), file.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* windowless : kWindowlessPrograms) {
    if (file == windowless) return;
  }
  Note("started " + file + ", which shows windows");
}

std::string Narrow(const wchar_t* text) {
  std::string narrow;
  for (; text != nullptr && *text != 0; ++text) narrow += static_cast<char>(*text);
  return narrow;
}

decltype(&CreateProcessA) createProcessA = nullptr;
decltype(&CreateProcessW) createProcessW = nullptr;

BOOL WINAPI WatchedCreateProcessA(LPCSTR application, LPSTR commandLine,
                                  LPSECURITY_ATTRIBUTES process, LPSECURITY_ATTRIBUTES thread,
                                  BOOL inherit, DWORD flags, LPVOID environment, LPCSTR folder,
                                  LPSTARTUPINFOA startup, LPPROCESS_INFORMATION information) {
  NoteStart(application != nullptr ? application : "", commandLine != nullptr ? commandLine : "");
  return createProcessA(application, commandLine, process, thread, inherit, flags, environment,
                        folder, startup, information);
}

BOOL WINAPI WatchedCreateProcessW(LPCWSTR application, LPWSTR commandLine,
                                  LPSECURITY_ATTRIBUTES process, LPSECURITY_ATTRIBUTES thread,
                                  BOOL inherit, DWORD flags, LPVOID environment, LPCWSTR folder,
                                  LPSTARTUPINFOW startup, LPPROCESS_INFORMATION information) {
  NoteStart(Narrow(application), Narrow(commandLine));
  return createProcessW(application, commandLine, process, thread, inherit, flags, environment,
                        folder, startup, information);
}

// Points this program's import of a KERNEL32 function at a replacement: the
// tests and the helpers linked into them all call through that slot.
template <typename Fn>
void Redirect(const char* name, Fn replacement, Fn& original) {
  const HMODULE self = GetModuleHandleA(nullptr);
  unsigned char* base = const_cast<unsigned char*>(ImageBase(self));
  const IMAGE_DATA_DIRECTORY& imports =
      OptionalHeader(self).DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       dll->Name != 0; ++dll) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "KERNEL32.DLL") != 0) continue;
    auto* lookup = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + dll->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + dll->FirstThunk);
    for (; lookup->u1.AddressOfData != 0; ++lookup, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL32(lookup->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + lookup->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
      DWORD protection = 0;
      VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
      original = reinterpret_cast<Fn>(slot->u1.Function);
      slot->u1.Function = reinterpret_cast<DWORD>(replacement);
      VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
    }
  }
}

class ScreenGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    const std::lock_guard<std::mutex> lock(seenMutex);
    seen.clear();
  }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    const std::vector<std::string>& declared = DeclaredOnScreen();
    if (std::find(declared.begin(), declared.end(), name) != declared.end()) return;
    // A test that CMake gives its turn by name (kwirlax_screen_tests), as the
    // help box in each code page has it, runs with the lock and this mark.
    char turn[2] = {};
    if (GetEnvironmentVariableA("KWIRLAX_SCREEN_TURN", turn, sizeof turn) == 1 && turn[0] == '1') {
      return;
    }
    const std::lock_guard<std::mutex> lock(seenMutex);
    for (const std::string& what : seen) {
      ADD_FAILURE() << name << " " << what
                    << " on the desktop without its turn on the screen: declare it with"
                       " SCREEN_TEST or SCREEN_TEST_F (tests/wine/screen.h), or name it to"
                       " kwirlax_screen_tests (cmake/wine-turns.cmake)";
    }
  }
};

}  // namespace

bool DeclareOnScreen(const char* name) {
  Declared().push_back(name);
  return true;
}

const std::vector<std::string>& DeclaredOnScreen() { return Declared(); }

void WatchTheScreen() {
  static bool started = false;
  if (started) return;
  started = true;
  Redirect("CreateProcessA", &WatchedCreateProcessA, createProcessA);
  Redirect("CreateProcessW", &WatchedCreateProcessW, createProcessW);
  watching = true;
  WatchThisThread();
  // First in line, so that the printer that follows reports the failure.
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
  listeners.Append(new ScreenGuard);
  if (printer != nullptr) listeners.Append(printer);
}

namespace {

// Every test program that links this file is watched, whatever its main:
// the watch starts as the tests do, before the first of them.
class ScreenWatch : public ::testing::Environment {
  void SetUp() override { WatchTheScreen(); }
};
[[maybe_unused]] ::testing::Environment* const screenWatch =
    ::testing::AddGlobalTestEnvironment(new ScreenWatch);

}  // namespace

}  // namespace kwirlax::testing

// The loader calls these for each thread that starts, before its own code.
extern "C" {
extern const PIMAGE_TLS_CALLBACK kwirlaxWatchNewThreads;
[[gnu::section(".CRT$XLF"), gnu::used]] const PIMAGE_TLS_CALLBACK kwirlaxWatchNewThreads =
    &kwirlax::testing::OnThread;
}
