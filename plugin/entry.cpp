// The host's entry points: each hands its work to the core and answers.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>

#include "host_api/host_interface.h"
#include "plugin/command.h"
#include "plugin/published.h"
#include "plugin/settings.h"
#include "toast/toast.h"

// The C++ run-time's reserve for throwing when memory is exhausted.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

// The run-time allocates that reserve when the DLL is loaded and never frees
// it; without this, each load and unload by the host would keep it for good.
struct RunTimeReserveRelease {
  ~RunTimeReserveRelease() { __gnu_cxx::__freeres(); }
} runTimeReserveRelease;

// The host's interface version; 0 until Initialize, so no toasts before it.
std::atomic<std::uint32_t> HostVersion{0};

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

std::int32_t __stdcall Initialize(std::uint32_t hostVersion, std::uint32_t, std::uint32_t) {
  HostVersion.store(hostVersion, std::memory_order_relaxed);
  return 1;
}

void __stdcall Uninitialize() {}

std::int32_t __stdcall Configure() {
  try {
    const std::string text = kwirlax::HelpText();
    const std::string title = kwirlax::HelpTitle();
    return MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), MB_OK);
  } catch (...) {
    return 0;  // as when the box cannot be shown
  }
}

std::int32_t __stdcall PublishInfo(char* nameBuffer, kwirlax::CommandInfoRecord* commands,
                                   std::uint32_t) {
  kwirlax::CopyDisplayName(nameBuffer);
  kwirlax::FillCommandInfo(*commands);
  return 1;
}

std::int32_t __stdcall ParseCommand(const char* word, const char* text, std::uint32_t,
                                    char* result) {
  const kwirlax::CommandOutcome outcome = kwirlax::HandleCommand(
      word, text, HostVersion.load(std::memory_order_relaxed), result, kwirlax::kResultCapacity);
  if (outcome.toastMessage != nullptr) {
    DisplayToast(outcome.toastMessage, kwirlax::kToastTitle, kwirlax::kSiteUrl, 1);
  }
  return outcome.handled ? 1 : 0;
}

std::int32_t __stdcall ParseTag(std::uint32_t, std::uint32_t, std::uint32_t) { return 0; }

std::int32_t __stdcall ReceiveNotify(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {
  return 0;
}
}

// Each definition has exactly the type that hosts call it through.
static_assert(std::is_same_v<decltype(&Initialize), kwirlax::InitializeFn>);
static_assert(std::is_same_v<decltype(&Uninitialize), kwirlax::UninitializeFn>);
static_assert(std::is_same_v<decltype(&Configure), kwirlax::ConfigureFn>);
static_assert(std::is_same_v<decltype(&PublishInfo), kwirlax::PublishInfoFn>);
static_assert(std::is_same_v<decltype(&ParseCommand), kwirlax::ParseCommandFn>);
static_assert(std::is_same_v<decltype(&ParseTag), kwirlax::ParseTagFn>);
static_assert(std::is_same_v<decltype(&ReceiveNotify), kwirlax::ReceiveNotifyFn>);
