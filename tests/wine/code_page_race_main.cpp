// The DLL's kept code page (runtime/system_code_page.cpp) on its first use by
// several threads at once (tests/code_page_race.h), in fresh processes that
// this program starts of itself: kwirlax-code-page-race, and
// kwirlax-code-page-race race for one process's rounds. Run in a locale whose code page
// has lead bytes spread over the byte table (932), so that a copy torn
// anywhere shows.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/kept_code_page.h"
#include "runtime/system_code_page.h"
#include "tests/code_page_race.h"

namespace {

// Fresh processes, and rounds in each.
constexpr int kProcesses = 3;
constexpr int kRoundsPerProcess = 5000;

// The system's code page as this test reads it.
kwirlax::CodePage TheSystems() {
  const UINT number = GetACP();
  CPINFO info{};
  const bool described = GetCPInfo(number, &info) != 0;
  const wchar_t circumflex[] = {0x00FB};
  char bytes[8];
  BOOL usedDefault = FALSE;
  int length =
      WideCharToMultiByte(number, number == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, circumflex, 1,
                          bytes, sizeof bytes, nullptr, number == CP_UTF8 ? nullptr : &usedDefault);
  if (usedDefault || length < 0) length = 0;
  return kwirlax::DescribeCodePage(number, described ? info.LeadByte : nullptr,
                                   described ? sizeof info.LeadByte : 0,
                                   std::string_view(bytes, static_cast<std::size_t>(length)));
}

int Race() {
  const kwirlax::CodePage system = TheSystems();
  const int torn = kwirlax::testing::TornRounds(
      system, kRoundsPerProcess,
      [](kwirlax::CodePage& scratch) { return kwirlax::SystemCodePage(scratch); },
      [] { return KwirlaxSystemCodePageState.load() == kwirlax::kCodePageKept; },
      [] {
        KwirlaxSystemCodePage = kwirlax::CodePage{};
        KwirlaxSystemCodePageState.store(kwirlax::kCodePageNotRead);
      });
  if (torn > 0) std::printf("%d readings were not code page %u\n", torn, system.number);
  return torn > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "race") == 0) return Race();
  char self[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, self, sizeof self) == 0) return 2;
  int failed = 0;
  for (int run = 0; run < kProcesses; ++run) {
    std::string commandLine = std::string("\"") + self + "\" race";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      std::printf("process %d: the race did not start (error %lu)\n", run, GetLastError());
      return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0) {
      std::printf("process %d: exit code %lu\n", run, status);
      ++failed;
    }
  }
  std::printf(
      "%d of %d processes of %d rounds of %d threads read a code page that was not the"
      " system's (%u)\n",
      failed, kProcesses, kRoundsPerProcess, kwirlax::testing::kCodePageRaceThreads, GetACP());
  return failed == 0 ? 0 : 1;
}
