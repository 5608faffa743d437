// The first use of the writers on several threads at once, as a host whose
// first commands arrive on two threads makes it: each thread that finds no
// path chosen yet makes the choice, and none of them may run, or see, a path
// other than the processor's own meanwhile. The choice is made once per
// process, so each round is a fresh process, forked before this one uses
// the writers: kwirlax_path_race EXPECTED-PATH-NAME.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "transform/path.h"
#include "transform/transform.h"

namespace {

constexpr int kRounds = 12;
constexpr int kThreads = 8;

// Longer than two of the widest blocks, so that every path runs its own
// instructions on it.
constexpr std::string_view kText =
    "The quick brown fox jumps over the lazy dog, then the lazy dog sleeps on.";
constexpr std::string_view kMixedCase =
    "ThE qUiCk BrOwN fOx JuMpS oVeR tHe LaZy DoG, tHeN tHe LaZy DoG sLeEpS oN.";
constexpr std::string_view kBackwards =
    ".no speels god yzal eht neht ,god yzal eht revo spmuj xof nworb kciuq ehT";

// What one thread does first, once all are released: a writer, or the
// question of which path the process has.
bool FirstUse(int thread, const char* expectedPath) {
  char out[128];
  switch (thread % 3) {
    case 0:
      return kwirlax::WriteMixedCase(kText, out, sizeof out) == kText.size() && out == kMixedCase;
    case 1:
      return kwirlax::WriteBackwards(kText, out, sizeof out) == kText.size() && out == kBackwards;
    default:
      return std::strcmp(kwirlax::PathName(kwirlax::FastestPath()), expectedPath) == 0;
  }
}

// One fresh process's race: every thread waits at the start line until all
// are there, then all go at once. The exit code counts the threads that got
// a wrong result or path.
[[noreturn]] void Race(const char* expectedPath) {
  std::atomic<int> waiting{0};
  std::atomic<bool> go{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      waiting.fetch_add(1);
      while (!go.load()) {
      }
      if (!FirstUse(i, expectedPath)) wrong.fetch_add(1);
    });
  }
  while (waiting.load() != kThreads) {
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();
  _exit(wrong.load());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kwirlax_path_race EXPECTED-PATH-NAME\n");
    return 2;
  }
  int failed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 2;
    }
    if (child == 0) Race(argv[1]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
      std::perror("waitpid");
      return 2;
    }
    if (WIFSIGNALED(status)) {
      std::printf("round %d: died of signal %d (%s)\n", round, WTERMSIG(status),
                  strsignal(WTERMSIG(status)));
      ++failed;
    } else if (WEXITSTATUS(status) != 0) {
      std::printf("round %d: %d of %d threads got a wrong result or a path other than %s\n", round,
                  WEXITSTATUS(status), kThreads, argv[1]);
      ++failed;
    }
  }
  std::printf("%d of %d rounds of %d threads failed\n", failed, kRounds, kThreads);
  return failed == 0 ? 0 : 1;
}
