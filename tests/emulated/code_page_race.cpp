// The kept code page's first use on several threads at once
// (tests/code_page_race.h), in fresh processes, forked before this one
// keeps any: a system that reports code page 932, its lead bytes
// spread over the byte table, so that a copy torn anywhere shows.
#include "tests/code_page_race.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "runtime/kept_code_page.h"

namespace {

// Fresh processes, and rounds in each.
constexpr int kProcesses = 4;
constexpr int kRoundsPerProcess = 2000;

constexpr std::uint8_t kLeadBytes[] = {0x81, 0x9F, 0xE0, 0xFC};

kwirlax::CodePage ReadTheSystems() {
  return kwirlax::DescribeCodePage(932, kLeadBytes, sizeof kLeadBytes, "");
}

// The process's own, as the DLL's are.
kwirlax::CodePage keptCodePage;
std::atomic<std::uint8_t> keptState{kwirlax::kCodePageNotRead};

[[noreturn]] void Race() {
  const kwirlax::CodePage system = ReadTheSystems();
  const int torn = kwirlax::testing::TornRounds(
      system, kRoundsPerProcess,
      [](kwirlax::CodePage& scratch) {
        return kwirlax::KeepOnFirstUse(keptCodePage, keptState, scratch, &ReadTheSystems);
      },
      [] { return keptState.load() == kwirlax::kCodePageKept; },
      [] {
        keptCodePage = kwirlax::CodePage{};
        keptState.store(kwirlax::kCodePageNotRead);
      });
  if (torn > 0) std::printf("%d readings in %d rounds were torn\n", torn, kRoundsPerProcess);
  std::fflush(stdout);
  _exit(torn > 0 ? 1 : 0);
}

}  // namespace

int main() {
  int failed = 0;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 2;
    }
    if (child == 0) Race();
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
      std::perror("waitpid");
      return 2;
    }
    if (WIFSIGNALED(status)) {
      std::printf("process %d: died of signal %d (%s)\n", process, WTERMSIG(status),
                  strsignal(WTERMSIG(status)));
      ++failed;
    } else if (WEXITSTATUS(status) != 0) {
      ++failed;
    }
  }
  std::printf(
      "%d of %d processes of %d rounds of %d threads read a code page that was not the"
      " system's\n",
      failed, kProcesses, kRoundsPerProcess, kwirlax::testing::kCodePageRaceThreads);
  return failed == 0 ? 0 : 1;
}
