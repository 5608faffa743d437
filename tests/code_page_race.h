// Threads racing to the first use of the kept code page, as a host whose
// first commands arrive on several threads makes them: every thread, once
// all are released at once, takes the code page again and again, and each
// reading, the kept one as soon as it is marked kept, must be the system's
// in every field. A copy marked kept before it is whole shows as a reading
// torn between the two. The Linux race (tests/emulated) and the Windows one
// (tests/wine) run it in fresh processes, each its own first use and then
// many more rounds, the code page set back to unread between them.
#pragma once

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "transform/code_page.h"

namespace kwirlax::testing {

inline constexpr int kCodePageRaceThreads = 4;
inline constexpr int kReadingsPerRound = 4;

// Whether a reading is the system's code page, field by field.
inline bool SameCodePage(const CodePage& reading, const CodePage& system) {
  return reading.number == system.number && reading.form == system.form && reading.u == system.u &&
         std::memcmp(reading.byteKinds, system.byteKinds, sizeof system.byteKinds) == 0 &&
         reading.leadRanges.count == system.leadRanges.count &&
         std::memcmp(reading.leadRanges.first, system.leadRanges.first,
                     sizeof system.leadRanges.first) == 0 &&
         std::memcmp(reading.leadRanges.last, system.leadRanges.last,
                     sizeof system.leadRanges.last) == 0;
}

// How many times, over the rounds given, a thread read in a round a code page
// that was not the system's. take(scratch) is the code page's use, as the plug-in makes it;
// kept() whether it is marked kept; unread() sets it back to unread, as a
// fresh process has it, before every round but the first, which is this
// process's own first use. In each round half the threads make the first
// use, and the others wait for the mark and take the code page the moment
// it is there, which finds it torn if it is marked before it is copied
// whole.
template <typename Take, typename Kept, typename Unread>
int TornRounds(const CodePage& system, int rounds, Take take, Kept kept, Unread unread) {
  std::atomic<int> round{0};
  std::atomic<int> done{0};
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kCodePageRaceThreads; ++i) {
    const bool firstUse = i % 2 == 0;
    threads.emplace_back([&, firstUse] {
      for (int r = 1; r <= rounds; ++r) {
        while (round.load() < r) std::this_thread::yield();
        if (!firstUse) {
          while (!kept()) {
          }
        }
        // Each reading copied at once, and checked once all are taken.
        CodePage readings[kReadingsPerRound];
        for (CodePage& reading : readings) {
          CodePage scratch;
          reading = take(scratch);
        }
        bool whole = true;
        for (const CodePage& reading : readings) whole &= SameCodePage(reading, system);
        if (!whole) torn.fetch_add(1);
        done.fetch_add(1);
      }
    });
  }
  for (int r = 1; r <= rounds; ++r) {
    if (r > 1) unread();
    round.store(r);
    while (done.load() != r * kCodePageRaceThreads) std::this_thread::yield();
  }
  for (std::thread& thread : threads) thread.join();
  return torn.load();
}

}  // namespace kwirlax::testing
