// A host's result buffer as the writers' checks see it: capacity bytes with
// guards before and after, every byte a sentinel to begin with, so that any
// byte written outside the expected result and its NUL shows, however far
// past the NUL it lies. Under AddressSanitizer the guards are also poisoned,
// so that a write past the capacity stops the program where it happens.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "transform/block_contract.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWIRLAX_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KWIRLAX_TEST_ASAN 1
#endif
#if KWIRLAX_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace kwirlax::testing {

class GuardedBuffer {
 public:
  // Two of the widest blocks before the start.
  static constexpr std::size_t kFront = 2 * detail::kWidestBlock;
  // Twice the most that a block's stores reach from where its output starts.
  static constexpr std::size_t kBack = 2 * detail::kLargestBlockRoom;
  static constexpr char kSentinel = '\xAA';

  explicit GuardedBuffer(std::size_t capacity = 0) { Reset(capacity); }
  ~GuardedBuffer() { Unpoison(); }
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  // Every byte the sentinel again, for a write of capacity bytes.
  void Reset(std::size_t capacity) {
    Unpoison();
    capacity_ = capacity;
    if (bytes_.size() < kFront + capacity + kBack) bytes_.resize(kFront + capacity + kBack);
    std::memset(bytes_.data(), kSentinel, kFront + capacity + kBack);
#if KWIRLAX_TEST_ASAN
    ASAN_POISON_MEMORY_REGION(bytes_.data(), kFront);
    ASAN_POISON_MEMORY_REGION(data() + capacity, kBack);
    poisoned_ = true;
#endif
  }

  char* data() { return bytes_.data() + kFront; }
  std::size_t capacity() const { return capacity_; }

  // Whether no byte at all was written.
  bool Untouched() {
    Unpoison();
    const char* const end = data() + capacity_ + kBack;
    const char* const begin = bytes_.data();
    return std::all_of(begin, end, [](char c) { return c == kSentinel; });
  }

  // Empty when the buffer holds exactly expected and a NUL, every other byte
  // before the end of the back guard untouched; else what differs first.
  std::string Mismatch(std::string_view expected) {
    Unpoison();
    const char* start = bytes_.data() + kFront;
    const char* end = start + capacity_ + kBack;
    for (const char* p = bytes_.data(); p < start; ++p) {
      if (*p != kSentinel) return "byte " + std::to_string(start - p) + " before the start written";
    }
    if (expected.size() >= capacity_) {
      return "a result of " + std::to_string(expected.size()) +
             " bytes expected in a capacity of " + std::to_string(capacity_);
    }
    if (std::memcmp(start, expected.data(), expected.size()) != 0) {
      std::size_t i = 0;
      while (start[i] == expected[i]) ++i;
      return "byte " + std::to_string(i) + " of " + std::to_string(expected.size()) + " differs";
    }
    if (start[expected.size()] != '\0') return "no NUL after " + std::to_string(expected.size());
    for (const char* p = start + expected.size() + 1; p < end; ++p) {
      if (*p != kSentinel) {
        return "byte " + std::to_string(p - start - static_cast<std::ptrdiff_t>(expected.size())) +
               " past the NUL written (capacity " + std::to_string(capacity_) + ")";
      }
    }
    return {};
  }

 private:
  void Unpoison() {
#if KWIRLAX_TEST_ASAN
    if (poisoned_) ASAN_UNPOISON_MEMORY_REGION(bytes_.data(), bytes_.size());
    poisoned_ = false;
#endif
  }

  std::vector<char> bytes_;
  std::size_t capacity_ = 0;
#if KWIRLAX_TEST_ASAN
  bool poisoned_ = false;
#endif
};

}  // namespace kwirlax::testing
