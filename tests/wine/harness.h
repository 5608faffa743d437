// What the end-to-end tests need to drive the real DLL as a host would: load
// it by file name, call its exports through a stack-measuring trampoline, and
// own real top-level windows that receive the toast requests.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "host_api/host_interface.h"

namespace kwirlax::testing {

// Where a host finds each field of a toast record; both records share the
// header, and MessageText holds bytes or UTF-16 units.
inline constexpr std::size_t kTitleOffset = 0;
inline constexpr std::size_t kMessageOffset = 4;
inline constexpr std::size_t kLinkOffset = 8;
inline constexpr std::size_t kFlagOffset = 12;
inline constexpr std::size_t kMessageTextOffset = 20;
inline constexpr std::size_t kToastRecordSize = 276;
inline constexpr std::size_t kToastRecordWSize = 532;

// The start of the host's command record; the entries' slots are listed
// with the expected texts.
inline constexpr std::size_t kCommandCountOffset = 0;
inline constexpr std::size_t kParameterHintsOffset = 12804;
inline constexpr std::size_t kParameterHintSize = 256;

// Calls fn with count 32-bit arguments pushed right to left, as a stdcall
// caller does, and reports how far the stack pointer moved across the call:
// 0 when the callee removed exactly its arguments.
extern "C" std::uint32_t CallAndMeasureStack(const void* fn, const std::uint32_t* args,
                                             std::uint32_t count, std::int32_t* stackDelta);

template <typename T>
std::uint32_t Slot(T value) {
  if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(value));
  } else {
    return static_cast<std::uint32_t>(value);
  }
}

// Calls an export and fails the test unless it cleaned up its own arguments.
template <typename... Args>
std::uint32_t CallStdcall(FARPROC fn, Args... args) {
  const std::array<std::uint32_t, sizeof...(Args)> slots{Slot(args)...};
  std::int32_t stackDelta = -1;
  const std::uint32_t result = CallAndMeasureStack(reinterpret_cast<const void*>(fn), slots.data(),
                                                   sizeof...(Args), &stackDelta);
  EXPECT_EQ(stackDelta, 0) << "the callee left the stack pointer moved by " << stackDelta;
  return result;
}

// The plug-in, loaded for one test and unloaded after it.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  FARPROC Export(const char* name) const;
  template <typename Fn>
  FARPROC Export(kwirlax::Export<Fn> entry) const {
    return Export(entry.name);
  }
  template <typename Fn>
  Fn ExportAs(kwirlax::Export<Fn> entry) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Export(entry.name)));
  }

  std::uint32_t Initialize(std::uint32_t version);
  std::uint32_t ParseCommand(const char* word, const char* text, char* result);

  HMODULE module_ = nullptr;
};

struct ReceivedToast {
  std::uintptr_t wParam;
  std::intptr_t lParam;
  std::vector<unsigned char> record;  // the bytes behind wParam, read during the send
  std::string message;                // 8-bit record: the text behind Message
  std::u16string wideMessage;         // 16-bit record: the text behind Message
};

// A hidden top-level window on the calling thread, as the host has one. It
// takes every request, from any thread of this process.
class ToastReceiver {
 public:
  ToastReceiver();
  ~ToastReceiver();
  ToastReceiver(const ToastReceiver&) = delete;
  ToastReceiver& operator=(const ToastReceiver&) = delete;

  HWND window() const { return window_; }
  UINT messageNumber() const { return messageNumber_; }
  const std::vector<ReceivedToast>& toasts() const { return toasts_; }
  void Clear() { toasts_.clear(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  UINT messageNumber_ = 0;
  std::vector<ReceivedToast> toasts_;
};

// A second top-level window of this process, on a thread of its own that
// pumps messages, as a host's other windows are.
class ReceiverThread {
 public:
  ReceiverThread();
  ~ReceiverThread();
  ReceiverThread(const ReceiverThread&) = delete;
  ReceiverThread& operator=(const ReceiverThread&) = delete;

  // Ends the thread and gives what its window received.
  std::vector<ReceivedToast> Stop();

 private:
  static DWORD WINAPI Run(void* self);

  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  std::vector<ReceivedToast> received_;
};

// The bytes of a record, for comparisons that print where they differ.
std::vector<unsigned char> Bytes(const void* data, std::size_t size);
std::uint32_t ReadU32(const std::vector<unsigned char>& bytes, std::size_t offset);

}  // namespace kwirlax::testing
