/*
 * Loads the plug-in around a test, calls its exports through the assembly trampoline and records
 * the toast messages that come back. Initialize and ParseCommand look an export up by name and
 * hand it to CallStdcall, which fails the test if the stack pointer has moved. A toast arrives as
 * a window message in ToastReceiver::WindowProc, which appends a copy to toasts_. ReceiverThread
 * runs such a receiver with its own message loop and hands its toasts over in received_, which is
 * complete only once the thread has ended.
 */
#include "harness.h"

#include <cstring>

#include "host_api/host_interface.h"

// Pushes the arguments right to left, calls, and measures ESP against its
// value before the pushes; EBX is callee-saved, so it holds that value.
asm(R"(
    .text
    .globl _CallAndMeasureStack
_CallAndMeasureStack:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %ebx
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    subl %ebx, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    movl %ebx, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

namespace kwirlax::testing {

void PluginTest::SetUp() {
  module_ = LoadLibraryA(kPluginFileName);
  ASSERT_NE(module_, nullptr) << "LoadLibrary failed with error " << GetLastError();
}

void PluginTest::TearDown() {
  // A failed ASSERT in SetUp skips the test body but not TearDown, so module_ can still be null.
  if (module_ != nullptr) FreeLibrary(module_);
}

FARPROC PluginTest::Export(const char* name) const {
  const FARPROC fn = GetProcAddress(module_, name);
  EXPECT_NE(fn, nullptr) << "no export named " << name;
  return fn;
}

std::uint32_t PluginTest::Initialize(std::uint32_t version) {
  return CallStdcall(Export(kInitialize), version, 0x11111111u, 0x22222222u);
}

std::uint32_t PluginTest::ParseCommand(const char* word, const char* text, char* result) {
  return CallStdcall(Export(kParseCommand), word, text, 0x33333333u, result);
}

namespace {
constexpr char kReceiverClass[] = "KwirlaxTestToastReceiver";
}

// RegisterWindowMessageA gives one number per name for the whole session, so a sender that
// registers the same name uses the number compared in WindowProc.
ToastReceiver::ToastReceiver() : messageNumber_(RegisterWindowMessageA(kToastMessageName)) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &ToastReceiver::WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kReceiverClass;
  RegisterClassA(&windowClass);  // fails harmlessly when already registered
  window_ = CreateWindowExA(0, kReceiverClass, "toast receiver", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                            100, nullptr, nullptr, windowClass.hInstance, nullptr);
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ToastReceiver::~ToastReceiver() { DestroyWindow(window_); }

LRESULT CALLBACK ToastReceiver::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* self = reinterpret_cast<ToastReceiver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // CreateWindowExA sends messages such as WM_NCCREATE before the constructor has stored this in
  // the window, so self is null for them.
  if (self == nullptr || message != self->messageNumber_) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // The record is gone once the send returns: take everything now.
  ReceivedToast toast{wParam, lParam, {}, {}, {}};
  if (lParam == kLParamOfToastRecord) {
    const auto* record = reinterpret_cast<const ToastRecord*>(wParam);
    toast.record = Bytes(record, sizeof *record);
    toast.message = record->Message;
  } else {
    const auto* record = reinterpret_cast<const ToastRecordW*>(wParam);
    toast.record = Bytes(record, sizeof *record);
    toast.wideMessage = record->Message;
  }
  self->toasts_.push_back(std::move(toast));
  return 0x5A5A;
}

ReceiverThread::ReceiverThread() : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  thread_ = CreateThread(nullptr, 0, &ReceiverThread::Run, this, 0, &threadId_);
  WaitForSingleObject(ready_, INFINITE);
}

ReceiverThread::~ReceiverThread() {
  Stop();
  CloseHandle(ready_);
}

DWORD WINAPI ReceiverThread::Run(void* self) {
  auto& owner = *static_cast<ReceiverThread*>(self);
  // The window belongs to the thread that creates it: only this thread can retrieve its messages
  // and destroy it.
  ToastReceiver receiver;
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue for WM_QUIT
  SetEvent(owner.ready_);
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  // Written without a lock, because Stop waits for this thread to end before it reads received_.
  owner.received_ = receiver.toasts();
  return 0;
}

std::vector<ReceivedToast> ReceiverThread::Stop() {
  // A later call, such as the destructor's after a test's own Stop, finds thread_ null and returns
  // the same toasts.
  if (thread_ != nullptr) {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  return received_;
}

std::vector<unsigned char> Bytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  return std::vector<unsigned char>(bytes, bytes + size);
}

std::uint32_t ReadU32(const std::vector<unsigned char>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // memcpy allows an unaligned offset, but four bytes must remain from there. Bytes 78 56 34 12
  // give 0x12345678, as x86 is little-endian.
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace kwirlax::testing
